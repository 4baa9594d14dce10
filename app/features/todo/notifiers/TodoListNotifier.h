#pragma once

#include <optional>

#include "core/di/StateHolder.h"
#include "features/todo/data/GetAllTodosParams.h"
#include "features/todo/data/TodoRepositoryEvent.h"
#include "features/todo/notifiers/TodoChangeFollower.h"
#include "features/todo/notifiers/TodoListChanges.h"
#include "features/todo/notifiers/TodoListState.h"

namespace vellora {

class TodoRepository;

// A filtered task list that stays current: while loaded it patches itself from the repository's change events
// (an added task of the listed project comes first, an updated one is replaced by id, a removed one dropped), and
// events that arrive while a load runs are applied to that load's answer. The events of one turn of the event
// loop are applied together and announced as one new state, so sixteen agents writing at once cost the list and
// its cards one pass a turn, not one for each task. The list page owns the shared one
// (`todoListNotifier`); a screen that searches for its own purpose (a picker, the graph) builds its own.
class TodoListNotifier : public StateHolder<TodoListState> {
  Q_OBJECT

 public:
  // The repository outlives the notifier.
  explicit TodoListNotifier(TodoRepository& todos, QObject* parent = nullptr);

  // Loading, then the repository's tasks for `params`, or TodoListErrorState with the error's text; a search
  // longer than the repository takes lists no task. Only the newest load's answer is shown.
  QFuture<void> loadTodos(const GetAllTodosParams& params);
  // Starts the load a page that is about to be made will ask for first, ahead of it, so that the tasks are read
  // while the page is being built; the page then takes this load over (adoptLoadAhead) instead of reading again.
  // Does nothing once the list has been asked for: then the page loads for itself, as it always does.
  void loadAhead(const GetAllTodosParams& params);
  // True, once, when the newest load was started by loadAhead for `params`: the caller shows that load rather
  // than starting its own.
  [[nodiscard]] bool adoptLoadAhead(const GetAllTodosParams& params);

  // The loaded tasks whose start or end lies in `year` (1 January 00:00:00 to 31 December 23:59:59, local
  // time), in list order; empty unless loaded.
  [[nodiscard]] std::vector<Todo> getTodosForYear(int year) const;

  // The project of the newest load, which added tasks must belong to; empty: every project.
  [[nodiscard]] std::optional<std::int64_t> listedProjectId() const { return projectId_; }

  // Applies change events, in order, to `todos` (as TodoListChanges describes: replaying events the list has seen
  // changes nothing) and returns what they changed.
  static TodoListChanges patch(std::vector<Todo>& todos, const std::vector<TodoRepositoryEvent>& events,
                               std::optional<std::int64_t> listedProjectId);

 signals:
  // The loaded list was patched with `changes` (the events of one turn): the state already holds the patched list,
  // and stateChanged follows this signal, so a view that applies the same changes to its rows
  // (TodoRowsModel::apply) need not read the whole list again. Every other state (a load's answer among them) is
  // announced by stateChanged alone.
  void patched(const vellora::TodoListChanges& changes);

 private:
  // Applies `events` to the loaded list and announces it; nothing unless loaded.
  void apply(const std::vector<TodoRepositoryEvent>& events);
  void answered() override;

  TodoRepository& todos_;
  // The project of the newest load: the one an added task must belong to.
  std::optional<std::int64_t> projectId_;
  // The query of a load started ahead of its page and not taken over yet.
  std::optional<GetAllTodosParams> ahead_;
  TodoChangeFollower follower_;
};

}  // namespace vellora
