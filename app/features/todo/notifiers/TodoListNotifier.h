#pragma once

#include <optional>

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

  // Applies one change event to `todos`: a removed task goes, an updated or re-added one is replaced where it
  // stands (so replaying an event the list has seen changes nothing), and an added task that `joins` comes first.
  static void patch(std::vector<Todo>& todos, const TodoRepositoryEvent& event,
                    std::optional<std::int64_t> listedProjectId);
  // True when an added task that is not listed yet comes in: it belongs to the listed project, or the list is of
  // every project.
  [[nodiscard]] static bool joins(const TodoRepositoryEvent& event, std::optional<std::int64_t> listedProjectId);

 signals:
  // The loaded list was patched with `event`: the state already holds the patched list, and stateChanged follows
  // this signal, so a view that applies the same patch to its rows (TodoRowsModel::apply) need not read the
  // whole list again. Every other state (a load's answer among them) is announced by stateChanged alone.
  void patched(const TodoRepositoryEvent& event);

 private:
  void apply(const TodoRepositoryEvent& event);
  void answered() override;

  TodoRepository& todos_;
  // The project of the newest load: the one an added task must belong to.
  std::optional<std::int64_t> projectId_;
  // The query of a load started ahead of its page and not taken over yet.
  std::optional<GetAllTodosParams> ahead_;
  // Change events that arrived while a load ran, in order; the load's answer may predate them.
  std::vector<TodoRepositoryEvent> missed_;
};

}  // namespace vellora
