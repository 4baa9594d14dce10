#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "core/database/rows/Todo.h"
#include "core/database/rows/TodoTodoTableData.h"
#include "core/di/EmptyState.h"
#include "core/di/StateHolder.h"

namespace vellora {

class TodoRepository;

// The task states of the editor and the graph that read one thing once: Initial at creation, then Loading, then
// the result or an error without text. Only the newest request's answer is shown.

using TodoByIdInitialState = EmptyState<struct TodoByIdInitialStateTag>;
using TodoByIdLoadingState = EmptyState<struct TodoByIdLoadingStateTag>;
struct TodoByIdLoadedState {
  Todo todo;
  friend bool operator==(const TodoByIdLoadedState&, const TodoByIdLoadedState&) = default;
};
using TodoByIdErrorState = EmptyState<struct TodoByIdErrorStateTag>;
using TodoByIdState = std::variant<TodoByIdInitialState, TodoByIdLoadingState, TodoByIdLoadedState, TodoByIdErrorState>;

// One task, for the editor.
class TodoByIdNotifier : public StateHolder<TodoByIdState> {
 public:
  // The repository outlives the notifier.
  explicit TodoByIdNotifier(TodoRepository& todos, QObject* parent = nullptr);
  // An id without a task gives TodoByIdErrorState, like a failure.
  QFuture<void> fetch(std::int64_t id);

 private:
  TodoRepository& todos_;
};

using RelatedTodoInitial = EmptyState<struct RelatedTodoInitialTag>;
using RelatedTodoLoading = EmptyState<struct RelatedTodoLoadingTag>;
// Children first, then parents; a task related both ways is listed twice.
struct RelatedTodoLoaded {
  std::vector<Todo> todos;
  // The task whose relations these are: the state is shared, so a reader checks it is the one it asked about.
  std::int64_t todoId = 0;
  // The tasks' ids in list order.
  [[nodiscard]] std::vector<std::int64_t> todoIds() const;
  friend bool operator==(const RelatedTodoLoaded&, const RelatedTodoLoaded&) = default;
};
using RelatedTodoError = EmptyState<struct RelatedTodoErrorTag>;
using RelatedTodoState = std::variant<RelatedTodoInitial, RelatedTodoLoading, RelatedTodoLoaded, RelatedTodoError>;

// The tasks related to one task, for the editor.
class GetRelatedTodoNotifier : public StateHolder<RelatedTodoState> {
 public:
  // The repository outlives the notifier.
  explicit GetRelatedTodoNotifier(TodoRepository& todos, QObject* parent = nullptr);
  QFuture<void> getRelatedTodos(std::int64_t id);

 private:
  TodoRepository& todos_;
};

using RalationsInitial = EmptyState<struct RalationsInitialTag>;
using RalationsLoading = EmptyState<struct RalationsLoadingTag>;
// Every relation row of every project.
struct RalationsLoaded {
  std::vector<TodoTodoTableData> relations;
  friend bool operator==(const RalationsLoaded&, const RalationsLoaded&) = default;
};
using RalationsError = EmptyState<struct RalationsErrorTag>;
using RalationsState = std::variant<RalationsInitial, RalationsLoading, RalationsLoaded, RalationsError>;

// Every task relation, for the dependency graph.
class GetRalationsNotifier : public StateHolder<RalationsState> {
 public:
  // The repository outlives the notifier.
  explicit GetRalationsNotifier(TodoRepository& todos, QObject* parent = nullptr);
  QFuture<void> getRalationss();

 private:
  TodoRepository& todos_;
};

using TodosByIdsInitial = EmptyState<struct TodosByIdsInitialTag>;
using TodosByIdsLoading = EmptyState<struct TodosByIdsLoadingTag>;
// Each existing task of the ids once, in ascending id.
struct TodosByIdsLoaded {
  std::vector<Todo> todos;
  friend bool operator==(const TodosByIdsLoaded&, const TodosByIdsLoaded&) = default;
};
using TodosByIdsError = EmptyState<struct TodosByIdsErrorTag>;
using TodosByIdsState = std::variant<TodosByIdsInitial, TodosByIdsLoading, TodosByIdsLoaded, TodosByIdsError>;

// The chosen related tasks, for the editor's related-tasks section.
class GetTodosByIdsNotifier : public StateHolder<TodosByIdsState> {
 public:
  // The repository outlives the notifier.
  explicit GetTodosByIdsNotifier(TodoRepository& todos, QObject* parent = nullptr);
  QFuture<void> getTodosByIds(const std::vector<std::int64_t>& ids);

 private:
  TodoRepository& todos_;
};

}  // namespace vellora
