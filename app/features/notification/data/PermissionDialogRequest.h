#pragma once

#include <QFuture>
#include <QPromise>
#include <memory>

namespace vellora {

// The platform's request to show the dialog that asks to allow notifications. Whoever opens the dialog answers
// the request with the dialog's closing, and the platform's call completes then. Copies share one answer.
class PermissionDialogRequest {
 public:
  PermissionDialogRequest();

  // Completes as the answer does.
  [[nodiscard]] QFuture<void> answered() const { return promise_->future(); }
  // Answers once `closed` is over: it completes when `closed` completes and fails when it fails (a dialog that
  // could not open). Answering again changes nothing.
  void answerWhen(QFuture<void> closed) const;
  // Answers at once: nobody shows the dialog.
  void answerNow() const;

 private:
  std::shared_ptr<QPromise<void>> promise_;
};

}  // namespace vellora
