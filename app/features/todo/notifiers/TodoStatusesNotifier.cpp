#include "features/todo/notifiers/TodoStatusesNotifier.h"

#include "features/todo/data/TodoRepository.h"

namespace vellora {

TodoStatusesNotifier::TodoStatusesNotifier(TodoRepository& todos, QObject* parent) : QObject(parent), todos_(todos) {}

QFuture<void> TodoStatusesNotifier::loadStatuses(std::int64_t projectId) {
  assign(TodoStatusesLoadingState{});
  return todos_.getTodoStatuses(projectId)
      .then(this, [this](const std::vector<TodoStatusData>& statuses) { assign(TodoStatusesSuccessState{statuses}); })
      .onFailed(this, [this](const std::exception&) { assign(TodoStatusesExceptionState{}); });
}

void TodoStatusesNotifier::assign(TodoStatusesState state) {
  state_ = std::move(state);
  emit stateChanged();
}

}  // namespace vellora
