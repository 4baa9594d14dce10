#pragma once

#include <optional>
#include <vector>

#include "core/di/StateHolder.h"
#include "features/kanban/notifiers/KanbanListState.h"
#include "features/todo/data/GetAllTodosParams.h"
#include "features/todo/data/TodoRepositoryEvent.h"
#include "features/todo/notifiers/TodoChangeFollower.h"

namespace vellora {

class TodoRepository;

// The board's own task list, apart from the task list page's: the tasks of one project, kept current from the
// repository's change events. The events of one turn of the event loop are applied together and announced as one
// new state, so a move of a whole column (one event per task) rebuilds the board once. Events that arrive while a
// load runs are applied to that load's answer, which may predate them.
class KanbanListNotifier : public StateHolder<KanbanListState> {
  Q_OBJECT

 public:
  // The repository outlives the notifier.
  explicit KanbanListNotifier(TodoRepository& todos, QObject* parent = nullptr);

  // Loading, then the repository's tasks for `params` in its order, or KanbanListErrorState with the error's
  // text. Only the newest load's answer is shown.
  QFuture<void> loadTodos(const GetAllTodosParams& params);

  // The project of the newest load: the board's tasks are that project's. Empty before any load.
  [[nodiscard]] std::optional<std::int64_t> listedProjectId() const { return projectId_; }

  // Applies `events`, in order, to `todos`: a task of `projectId` (of any project when empty) that is added or
  // updated is replaced where it stands, or comes first when it was not listed; a removed task, or one that now
  // belongs to another project, goes. Replaying events the list has seen changes nothing. True when every event
  // replaced a listed task that keeps its status and position, so that no card moves between or within columns.
  static bool patch(std::vector<Todo>& todos, const std::vector<TodoRepositoryEvent>& events,
                    std::optional<std::int64_t> projectId);

 signals:
  // The loaded list was patched in place: `rows` replaced listed tasks that keep their status and position. The
  // state already holds them and stateChanged follows, so a board that updates those cards where they stand need
  // not arrange the whole list again. Every other change is announced by stateChanged alone.
  void patchedInPlace(const std::vector<vellora::Todo>& rows);

 private:
  void answered() override;
  // Applies `events` to the loaded list and announces it; nothing unless loaded.
  void apply(const std::vector<TodoRepositoryEvent>& events);

  TodoRepository& todos_;
  std::optional<std::int64_t> projectId_;
  TodoChangeFollower follower_;
};

}  // namespace vellora
