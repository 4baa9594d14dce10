/*
 * Settles a platform request through one shared promise: the first answer to finish counts, and
 * later ones are ignored.
 */
#include "features/notification/data/PermissionDialogRequest.h"

#include <exception>

namespace vellora {

PermissionDialogRequest::PermissionDialogRequest() : promise_(std::make_shared<QPromise<void>>()) { promise_->start(); }

void PermissionDialogRequest::answerWhen(QFuture<void> closed) const {
  closed.then([promise = promise_](QFuture<void> done) {
    if (promise->future().isFinished()) return;
    try {
      // Does not block, since `done` is already over; it rethrows the dialog's failure for the
      // catch below.
      done.waitForFinished();
    } catch (...) {
      promise->setException(std::current_exception());
    }
    promise->finish();
  });
}

void PermissionDialogRequest::answerNow() const {
  if (!promise_->future().isFinished()) promise_->finish();
}

}  // namespace vellora
