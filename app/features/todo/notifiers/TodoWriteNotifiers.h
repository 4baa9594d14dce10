#pragma once

#include <cstdint>
#include <variant>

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

struct TodoCreateInitialState {
  friend bool operator==(const TodoCreateInitialState&, const TodoCreateInitialState&) = default;
};
struct TodoCreateLoadingState {
  friend bool operator==(const TodoCreateLoadingState&, const TodoCreateLoadingState&) = default;
};
struct TodoCreateSuccessState {
  friend bool operator==(const TodoCreateSuccessState&, const TodoCreateSuccessState&) = default;
};
struct TodoCreateErrorState {
  friend bool operator==(const TodoCreateErrorState&, const TodoCreateErrorState&) = default;
};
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

struct TodoUpdateInitialState {
  friend bool operator==(const TodoUpdateInitialState&, const TodoUpdateInitialState&) = default;
};
struct TodoUpdateLoadingState {
  friend bool operator==(const TodoUpdateLoadingState&, const TodoUpdateLoadingState&) = default;
};
struct TodoUpdateSuccessState {
  friend bool operator==(const TodoUpdateSuccessState&, const TodoUpdateSuccessState&) = default;
};
struct TodoUpdateErrorState {
  friend bool operator==(const TodoUpdateErrorState&, const TodoUpdateErrorState&) = default;
};
using TodoUpdateState =
    std::variant<TodoUpdateInitialState, TodoUpdateLoadingState, TodoUpdateSuccessState, TodoUpdateErrorState>;

class TodoUpdateNotifier : public StateHolder<TodoUpdateState> {
 public:
  // The repository outlives the notifier.
  explicit TodoUpdateNotifier(TodoRepository& todos, QObject* parent = nullptr);
  QFuture<void> updateTodo(const UpdateTodoParams& params);

 private:
  TodoRepository& todos_;
};

struct TodoDeleteInitialState {
  friend bool operator==(const TodoDeleteInitialState&, const TodoDeleteInitialState&) = default;
};
struct TodoDeleteLoadingState {
  friend bool operator==(const TodoDeleteLoadingState&, const TodoDeleteLoadingState&) = default;
};
struct TodoDeleteSuccessState {
  friend bool operator==(const TodoDeleteSuccessState&, const TodoDeleteSuccessState&) = default;
};
struct TodoDeleteErrorState {
  friend bool operator==(const TodoDeleteErrorState&, const TodoDeleteErrorState&) = default;
};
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
