#pragma once

#include <QFuture>
#include <QObject>
#include <cstdint>
#include <optional>

#include "core/utils/OncePerTurn.h"
#include "features/todo/notifiers/TodoStatusesState.h"

namespace vellora {

class TodoRepository;

// The statuses of the active project. One notifier serves one project: a change of the active project (or a
// status edit) replaces the notifier, and a load that finishes after its notifier is gone is dropped. A status
// write of its project that the repository announces (an agent's too) reloads it in place: the statuses shown stay
// until the new ones are in, a failed reload keeps them, and the announcements of one turn of the event loop cost
// one load.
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
  // Reads the project's statuses; only the newest read's answer counts.
  QFuture<void> read(bool keepShownOnFailure);

  TodoRepository& todos_;
  TodoStatusesState state_;
  std::optional<std::int64_t> projectId_;
  // Reads may answer out of order (they run beside each other): an older answer never replaces a newer one.
  std::uint64_t reads_ = 0;
  // One reload for the status writes of the project announced in one turn of the event loop.
  OncePerTurn reload_{this, [this] { read(true); }};
};

}  // namespace vellora
