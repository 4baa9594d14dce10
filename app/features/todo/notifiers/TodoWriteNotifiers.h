#pragma once

#include <cstdint>
#include <variant>

#include "core/di/EmptyState.h"
#include "core/di/StateHolder.h"
#include "features/todo/data/CreateTodoParams.h"
#include "features/todo/data/UpdateTodoParams.h"

namespace vellora {

class TodoRepository;

// The three task writes of the interface. Each notifier reports through its state (Initial at creation, then
// Loading, then Success or Error; an error carries no text and is written to the debug log) and keeps its last
// state between screens. The new, changed or removed task reaches the lists through the repository's change
// events. The returned future finishes after the state, and fails with the write's error for the screen that
// shows it.

using TodoCreateInitialState = EmptyState<struct TodoCreateInitialStateTag>;
using TodoCreateLoadingState = EmptyState<struct TodoCreateLoadingStateTag>;
using TodoCreateSuccessState = EmptyState<struct TodoCreateSuccessStateTag>;
using TodoCreateErrorState = EmptyState<struct TodoCreateErrorStateTag>;
using TodoCreateState =
    std::variant<TodoCreateInitialState, TodoCreateLoadingState, TodoCreateSuccessState, TodoCreateErrorState>;

class TodoCreateNotifier : public StateHolder<TodoCreateState> {
 public:
  // The repository outlives the notifier.
  explicit TodoCreateNotifier(TodoRepository& todos, QObject* parent = nullptr);
  // Success only after the repository has stored the task and announced it.
  QFuture<void> createTodo(const CreateTodoParams& params);

 private:
  TodoRepository& todos_;
};

using TodoUpdateInitialState = EmptyState<struct TodoUpdateInitialStateTag>;
using TodoUpdateLoadingState = EmptyState<struct TodoUpdateLoadingStateTag>;
using TodoUpdateSuccessState = EmptyState<struct TodoUpdateSuccessStateTag>;
using TodoUpdateErrorState = EmptyState<struct TodoUpdateErrorStateTag>;
using TodoUpdateState =
    std::variant<TodoUpdateInitialState, TodoUpdateLoadingState, TodoUpdateSuccessState, TodoUpdateErrorState>;

class TodoUpdateNotifier : public StateHolder<TodoUpdateState> {
 public:
  // The repository outlives the notifier.
  explicit TodoUpdateNotifier(TodoRepository& todos, QObject* parent = nullptr);
  QFuture<void> updateTodo(const UpdateTodoParams& params);
  // Writes only `fields` of `params` over the task as stored then (TodoRepository::updateTodoFields).
  QFuture<void> updateTodoFields(const UpdateTodoParams& params, TodoFields fields);

 private:
  TodoRepository& todos_;
};

using TodoDeleteInitialState = EmptyState<struct TodoDeleteInitialStateTag>;
using TodoDeleteLoadingState = EmptyState<struct TodoDeleteLoadingStateTag>;
using TodoDeleteSuccessState = EmptyState<struct TodoDeleteSuccessStateTag>;
using TodoDeleteErrorState = EmptyState<struct TodoDeleteErrorStateTag>;
using TodoDeleteState =
    std::variant<TodoDeleteInitialState, TodoDeleteLoadingState, TodoDeleteSuccessState, TodoDeleteErrorState>;

class TodoDeleteNotifier : public StateHolder<TodoDeleteState> {
 public:
  // The repository outlives the notifier.
  explicit TodoDeleteNotifier(TodoRepository& todos, QObject* parent = nullptr);
  // `delete` is a keyword; the task with `id`, its relations and goal memberships.
  QFuture<void> deleteTodo(std::int64_t id);

 private:
  TodoRepository& todos_;
};

}  // namespace vellora
