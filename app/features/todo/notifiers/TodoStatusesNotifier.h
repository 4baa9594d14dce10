#pragma once

#include <QFuture>
#include <QObject>
#include <cstdint>

#include "features/todo/notifiers/TodoStatusesState.h"

namespace vellora {

class TodoRepository;

// The statuses of the active project. One notifier serves one project: a change of the active project (or a
// status edit) replaces the notifier, and a load that finishes after its notifier is gone is dropped.
class TodoStatusesNotifier : public QObject {
  Q_OBJECT

 public:
  // The repository outlives the notifier.
  explicit TodoStatusesNotifier(TodoRepository& todos, QObject* parent = nullptr);

  [[nodiscard]] const TodoStatusesState& state() const { return state_; }

  // Loading, then the statuses, or TodoStatusesExceptionState when the query fails.
  QFuture<void> loadStatuses(std::int64_t projectId);

 signals:
  void stateChanged();

 private:
  void assign(TodoStatusesState state);

  TodoRepository& todos_;
  TodoStatusesState state_;
};

}  // namespace vellora
