#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <stdexcept>
#include <utility>

namespace vellora {

// Calls `done` with `future` once it has finished (with a value, an exception or cancelled), on the thread of
// `context`. Nothing is called when `context` is destroyed first. A future that has already finished is handed
// over at once, without a trip through the event loop; the caller must then be on `context`'s thread.
template <typename T, typename Done>
void whenFinished(QObject* context, QFuture<T> future, Done done) {
  if (future.isFinished()) {
    done(std::move(future));
    return;
  }
  auto* watcher = new QFutureWatcher<T>(context);
  QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, done = std::move(done)]() mutable {
    watcher->deleteLater();
    done(watcher->future());
  });
  watcher->setFuture(std::move(future));
}

// The value of a finished future; rethrows its exception, and throws when it was cancelled without a value.
// (Not takeResult(): in Qt 6.4 it resets the future's state, and a promise that is destroyed afterwards then
// runs the continuation a second time.)
template <typename T>
T finishedValue(QFuture<T> future) {
  future.waitForFinished();  // rethrows a stored exception
  if (future.resultCount() == 0) throw std::runtime_error("The operation was cancelled");
  return future.result();
}

}  // namespace vellora
