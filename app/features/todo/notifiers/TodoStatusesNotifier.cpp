/*
 * Loads one project's statuses and reads them again when the repository announces a change. First
 * loads and reloads both go through read(), which numbers its queries to drop overtaken answers,
 * and a new state is published by assign().
 */
#include "features/todo/notifiers/TodoStatusesNotifier.h"

#include <utility>

#include "features/todo/TodoLogging.h"
#include "features/todo/data/TodoRepository.h"

namespace vellora {

TodoStatusesNotifier::TodoStatusesNotifier(TodoRepository& todos, QObject* parent) : QObject(parent), todos_(todos) {
  connect(&todos_, &TodoRepository::statusesChanged, this, [this](qint64 projectId) {
    // Before loadStatuses the optional is empty and equals no id, so no reload can reach the
    // dereference in read().
    if (projectId == projectId_) reload_.request();
  });
}

QFuture<void> TodoStatusesNotifier::loadStatuses(std::int64_t projectId) {
  projectId_ = projectId;
  assign(TodoStatusesLoadingState{});
  return read(false);
}

QFuture<void> TodoStatusesNotifier::read(bool keepShownOnFailure) {
  const std::uint64_t read = ++reads_;
  return todos_.getTodoStatuses(*projectId_)
      .then(this,
            [this, read](const std::vector<TodoStatusData>& statuses) {
              if (read == reads_) assign(TodoStatusesSuccessState{statuses});
            })
      .onFailed(this, [this, read, keepShownOnFailure](const std::exception& error) {
        // With reads 1 and 2 under way reads_ is 2, so a failure of read 1 changes nothing.
        if (read != reads_) return;
        // A failed reload with no statuses shown must still end in the error state, or loading
        // would stay.
        if (keepShownOnFailure && std::holds_alternative<TodoStatusesSuccessState>(state_)) {
          qCWarning(lcTodo).noquote() << "The statuses were not reloaded; the last ones stay:" << error.what();
          return;
        }
        assign(TodoStatusesExceptionState{});
      });
}

void TodoStatusesNotifier::assign(TodoStatusesState state) {
  state_ = std::move(state);
  emit stateChanged();
}

}  // namespace vellora
