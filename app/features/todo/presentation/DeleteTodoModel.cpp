/*
 * Carries out a confirmed deletion through the scope's shared delete notifier. The busy flag comes
 * from that shared state, while success and failure come from the future of this model's own call,
 * so another dialog's result is not taken for this one's.
 */
#include "features/todo/presentation/DeleteTodoModel.h"

#include "core/database/DatabaseError.h"
#include "core/di/ProviderScope.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "features/todo/notifiers/TodoProviders.h"
#include "generated/AppLocalizations.h"

namespace vellora {

void DeleteTodoModel::bind(ProviderScope& scope) {
  notifier_ = scope.readShared(todoDeleteNotifier);
  connect(notifier_.get(), &StateNotifier::stateChanged, this, &DeleteTodoModel::stateChanged);
  // The message follows a switch of the screen's language.
  if (LocaleChanger* changer = LocaleChanger::of(this))
    connect(changer, &LocaleChanger::localeChanged, this, &DeleteTodoModel::errorTextChanged);
}

bool DeleteTodoModel::deleting() const {
  return notifier_ && std::holds_alternative<TodoDeleteLoadingState>(notifier_->state());
}

QString DeleteTodoModel::errorText() const {
  if (!failed_) return {};
  const auto texts = LocaleChanger::textsOf(this);
  return failedOnFullDisk_ ? texts->diskFull() : texts->todoDeleteFailed();
}

void DeleteTodoModel::confirm() {
  // A press before bind() or during a running deletion is dropped, not queued.
  if (!notifier_ || deleting()) return;
  // Clears the last failure first, so a retry does not run under the old message.
  setFailed(false);
  // With this model as their context, the handlers do not run once it has been destroyed.
  notifier_->deleteTodo(todoId_)
      .then(this, [this] { emit deleted(); })
      // The notifier has written the repository's words to the debug log.
      .onFailed(this, [this](const std::exception& error) { setFailed(true, isDiskFull(error)); });
}

void DeleteTodoModel::setFailed(bool failed, bool diskFull) {
  if (failed == failed_ && diskFull == failedOnFullDisk_) return;
  failed_ = failed;
  failedOnFullDisk_ = diskFull;
  emit errorTextChanged();
}

}  // namespace vellora
