#pragma once

#include "core/di/StateHolder.h"
#include "features/todo/data/GetAllTodosParams.h"
#include "features/todo/data/TodoRepositoryEvent.h"
#include "features/todo/notifiers/TodoListState.h"

namespace vellora {

class TodoRepository;

// A filtered task list that stays current: while loaded it patches itself from the repository's change events
// (an added task of the listed project comes first, an updated one is replaced by id, a removed one dropped), and
// events that arrive while a load runs are applied to that load's answer. The list page owns the shared one
// (`todoListNotifier`); a screen that searches for its own purpose (a picker, the graph) builds its own.
class TodoListNotifier : public StateHolder<TodoListState> {
 public:
  // The repository outlives the notifier.
  explicit TodoListNotifier(TodoRepository& todos, QObject* parent = nullptr);

  // Loading, then the repository's tasks for `params`, or TodoListErrorState with the error's text. Only the
  // newest load's answer is shown.
  QFuture<void> loadTodos(const GetAllTodosParams& params);

  // The loaded tasks whose start or end lies in `year` (1 January 00:00:00 to 31 December 23:59:59, local
  // time), in list order; empty unless loaded.
  [[nodiscard]] std::vector<Todo> getTodosForYear(int year) const;

  // `todos` after one change event. An added task joins only a list of its project (or of every project), in
  // front; one that is listed already is replaced where it stands, so replaying an event the list has seen
  // changes nothing.
  [[nodiscard]] static std::vector<Todo> patched(const std::vector<Todo>& todos, const TodoRepositoryEvent& event,
                                                 std::optional<std::int64_t> listedProjectId);

 private:
  void apply(const TodoRepositoryEvent& event);
  void answered() override;

  TodoRepository& todos_;
  // The project of the newest load: the one an added task must belong to.
  std::optional<std::int64_t> projectId_;
  // Change events that arrived while a load ran, in order; the load's answer may predate them.
  std::vector<TodoRepositoryEvent> missed_;
};

}  // namespace vellora
