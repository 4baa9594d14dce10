#pragma once

#include <QFuture>
#include <QPromise>
#include <exception>
#include <type_traits>

namespace vellora {

// A future that has already failed with `error`.
template <typename T>
QFuture<T> failedFuture(std::exception_ptr error) {
  QPromise<T> promise;
  promise.start();
  promise.setException(error);
  promise.finish();
  return promise.future();
}

// Runs `work` now and gives its value, or its exception, as a finished future: synchronous work behind an
// asynchronous interface keeps failing through the future, never by throwing at the caller.
template <typename F>
auto immediateFuture(F&& work) -> QFuture<std::invoke_result_t<F&>> {
  using T = std::invoke_result_t<F&>;
  try {
    if constexpr (std::is_void_v<T>) {
      work();
      return QtFuture::makeReadyFuture();
    } else {
      return QtFuture::makeReadyFuture(work());
    }
  } catch (...) {
    return failedFuture<T>(std::current_exception());
  }
}

}  // namespace vellora
