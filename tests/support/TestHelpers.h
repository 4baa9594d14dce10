#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <QThread>
#include <functional>
#include <stdexcept>
#include <string>

namespace vellora::test {

// Spins the event loop until `done` holds or the timeout passes; returns whether it held.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// Waits for a future while keeping the event loop running; rethrows its exception. A future that has not
// finished after `timeoutMs` fails the test with an exception rather than blocking: one whose result this thread's
// event loop delivers would otherwise never finish.
template <typename T>
T await(QFuture<T> future, int timeoutMs = 120'000) {
  if (!waitUntil([&] { return future.isFinished(); }, timeoutMs)) {
    throw std::runtime_error("a future did not finish within " + std::to_string(timeoutMs) + " ms");
  }
  if constexpr (std::is_void_v<T>) {
    future.waitForFinished();
  } else {
    return future.result();
  }
}

// The message of the exception a future failed with; empty when it succeeded.
template <typename T>
std::string errorOf(QFuture<T> future) {
  try {
    await(future);
  } catch (const std::exception& error) {
    return error.what();
  }
  return {};
}

}  // namespace vellora::test
