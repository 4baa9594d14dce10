#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "core/database/rows/Todo.h"
#include "core/database/rows/TodoTodoTableData.h"
#include "core/di/StateHolder.h"

namespace vellora {

class TodoRepository;

// The task states of the editor and the graph that read one thing once: Initial at creation, then Loading, then
// the result or an error without text. Only the newest request's answer is shown.

struct TodoByIdInitialState {
  friend bool operator==(const TodoByIdInitialState&, const TodoByIdInitialState&) = default;
};
struct TodoByIdLoadingState {
  friend bool operator==(const TodoByIdLoadingState&, const TodoByIdLoadingState&) = default;
};
struct TodoByIdLoadedState {
  Todo todo;
  friend bool operator==(const TodoByIdLoadedState&, const TodoByIdLoadedState&) = default;
};
struct TodoByIdErrorState {
  friend bool operator==(const TodoByIdErrorState&, const TodoByIdErrorState&) = default;
};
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

struct RelatedTodoInitial {
  friend bool operator==(const RelatedTodoInitial&, const RelatedTodoInitial&) = default;
};
struct RelatedTodoLoading {
  friend bool operator==(const RelatedTodoLoading&, const RelatedTodoLoading&) = default;
};
// Children first, then parents; a task related both ways is listed twice.
struct RelatedTodoLoaded {
  std::vector<Todo> todos;
  // The tasks' ids in list order.
  [[nodiscard]] std::vector<std::int64_t> todoIds() const;
  friend bool operator==(const RelatedTodoLoaded&, const RelatedTodoLoaded&) = default;
};
struct RelatedTodoError {
  friend bool operator==(const RelatedTodoError&, const RelatedTodoError&) = default;
};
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

struct RalationsInitial {
  friend bool operator==(const RalationsInitial&, const RalationsInitial&) = default;
};
struct RalationsLoading {
  friend bool operator==(const RalationsLoading&, const RalationsLoading&) = default;
};
// Every relation row of every project.
struct RalationsLoaded {
  std::vector<TodoTodoTableData> relations;
  friend bool operator==(const RalationsLoaded&, const RalationsLoaded&) = default;
};
struct RalationsError {
  friend bool operator==(const RalationsError&, const RalationsError&) = default;
};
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

struct TodosByIdsInitial {
  friend bool operator==(const TodosByIdsInitial&, const TodosByIdsInitial&) = default;
};
struct TodosByIdsLoading {
  friend bool operator==(const TodosByIdsLoading&, const TodosByIdsLoading&) = default;
};
// Each existing task of the ids once, in ascending id.
struct TodosByIdsLoaded {
  std::vector<Todo> todos;
  friend bool operator==(const TodosByIdsLoaded&, const TodosByIdsLoaded&) = default;
};
struct TodosByIdsError {
  friend bool operator==(const TodosByIdsError&, const TodosByIdsError&) = default;
};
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
