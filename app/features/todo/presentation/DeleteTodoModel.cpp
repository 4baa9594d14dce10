#include "features/todo/presentation/DeleteTodoModel.h"

#include "core/di/ProviderScope.h"
#include "features/todo/notifiers/TodoProviders.h"

namespace vellora {

void DeleteTodoModel::bind(ProviderScope& scope) {
  notifier_ = scope.readShared(todoDeleteNotifier);
  connect(notifier_.get(), &StateNotifier::stateChanged, this, &DeleteTodoModel::stateChanged);
}

bool DeleteTodoModel::deleting() const {
  return notifier_ && std::holds_alternative<TodoDeleteLoadingState>(notifier_->state());
}

void DeleteTodoModel::confirm() {
  if (!notifier_ || deleting()) return;
  errorText_.clear();
  notifier_->deleteTodo(todoId_)
      .then(this, [this] { emit deleted(); })
      .onFailed(this, [this](const std::exception& error) {
        errorText_ = QString::fromUtf8(error.what());
        emit stateChanged();
      });
}

}  // namespace vellora
