#pragma once

#include <QFuture>
#include <QPromise>
#include <concepts>
#include <exception>
#include <type_traits>
#include <utility>

namespace vellora {

// Futures that have finished before anyone sees them: synchronous work behind an asynchronous interface. They
// fail through the future, never by throwing at the caller, and a continuation attached to one runs at once.

// A future finished with `value` as its one result. (QtFuture::makeReadyFuture would give a QList as one result
// per element.)
template <typename T>
QFuture<std::decay_t<T>> readyFuture(T&& value) {
  QPromise<std::decay_t<T>> promise;
  promise.start();
  promise.addResult(std::forward<T>(value));
  promise.finish();
  return promise.future();
}

// A finished future without a value.
inline QFuture<void> readyFuture() { return QtFuture::makeReadyFuture(); }

// A future that has already failed with `error`.
template <typename T = void>
QFuture<T> failedFuture(std::exception_ptr error) {
  QPromise<T> promise;
  promise.start();
  promise.setException(std::move(error));
  promise.finish();
  return promise.future();
}

// A future that has already failed with a copy of `error`, which keeps its type: failedFuture<int>(MyError("…")).
template <typename T = void, typename E>
requires std::derived_from<std::decay_t<E>, std::exception> QFuture<T> failedFuture(E&& error) {
  return failedFuture<T>(std::make_exception_ptr(std::forward<E>(error)));
}

// Runs `work` now and gives its value, or its exception, as a finished future.
template <typename F>
auto immediateFuture(F&& work) -> QFuture<std::invoke_result_t<F&>> {
  using T = std::invoke_result_t<F&>;
  try {
    if constexpr (std::is_void_v<T>) {
      work();
      return readyFuture();
    } else {
      return readyFuture(work());
    }
  } catch (...) {
    return failedFuture<T>(std::current_exception());
  }
}

}  // namespace vellora
