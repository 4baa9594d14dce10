/*
 * Turns one-shot repository queries into observable states. Each notifier hands StateHolder's load
 * a loading state, the query's future and two converters, one for the answer and one for a
 * failure. The failure converters ignore the message, so a reader learns that the query failed but
 * not why.
 */
#include "features/todo/notifiers/TodoLookupNotifiers.h"

#include "features/todo/data/TodoRepository.h"

namespace vellora {

TodoByIdNotifier::TodoByIdNotifier(TodoRepository& todos, QObject* parent) : StateHolder(parent), todos_(todos) {}

QFuture<void> TodoByIdNotifier::fetch(std::int64_t id) {
  return load(
      TodoByIdLoadingState{}, todos_.getSingleTodo(id),
      [](std::optional<Todo> todo) -> TodoByIdState {
        // A missing task is a query that succeeded with an empty optional, so the failure
        // converter below does not see it; this test also keeps the dereference on the next line
        // defined.
        if (!todo) return TodoByIdErrorState{};
        return TodoByIdLoadedState{std::move(*todo)};
      },
      [](const QString&) -> TodoByIdState { return TodoByIdErrorState{}; });
}

std::vector<std::int64_t> RelatedTodoLoaded::todoIds() const {
  std::vector<std::int64_t> ids;
  // The one allocation is made up front. Duplicates are kept: tasks 7, 3, 7 give the ids 7, 3, 7.
  ids.reserve(todos.size());
  for (const Todo& todo : todos) ids.push_back(todo.id);
  return ids;
}

GetRelatedTodoNotifier::GetRelatedTodoNotifier(TodoRepository& todos, QObject* parent)
    : StateHolder(parent), todos_(todos) {}

QFuture<void> GetRelatedTodoNotifier::getRelatedTodos(std::int64_t id) {
  return load(
      RelatedTodoLoading{}, todos_.getRelatedByTodo(id),
      [id](std::vector<Todo> todos) -> RelatedTodoState {
        // The id is captured by value because the answer may arrive after getRelatedTodos has
        // returned.
        return RelatedTodoLoaded{std::move(todos), id};
      },
      [](const QString&) -> RelatedTodoState { return RelatedTodoError{}; });
}

GetRalationsNotifier::GetRalationsNotifier(TodoRepository& todos, QObject* parent)
    : StateHolder(parent), todos_(todos) {}

QFuture<void> GetRalationsNotifier::getRalationss() {
  return load(
      RalationsLoading{}, todos_.getTodosRelations(),
      [](std::vector<TodoTodoTableData> rows) -> RalationsState { return RalationsLoaded{std::move(rows)}; },
      [](const QString&) -> RalationsState { return RalationsError{}; });
}

GetTodosByIdsNotifier::GetTodosByIdsNotifier(TodoRepository& todos, QObject* parent)
    : StateHolder(parent), todos_(todos) {}

// An empty list is not special here: it goes to the repository like any other.
QFuture<void> GetTodosByIdsNotifier::getTodosByIds(const std::vector<std::int64_t>& ids) {
  return load(
      TodosByIdsLoading{}, todos_.getTodosByIds(ids),
      [](std::vector<Todo> todos) -> TodosByIdsState { return TodosByIdsLoaded{std::move(todos)}; },
      [](const QString&) -> TodosByIdsState { return TodosByIdsError{}; });
}

}  // namespace vellora
