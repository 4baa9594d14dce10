#pragma once

#include <QString>
#include <variant>
#include <vector>

#include "core/database/rows/Todo.h"
#include "core/di/EmptyState.h"

namespace vellora {

// The list is loading (also the state at creation: a screen that watches it before any load shows its loading
// form).
using TodoListLoadingState = EmptyState<struct TodoListLoadingStateTag>;
// The tasks of the newest load, patched by the change events since.
struct TodoListLoadedState {
  std::vector<Todo> todos;
  friend bool operator==(const TodoListLoadedState&, const TodoListLoadedState&) = default;
};
struct TodoListErrorState {
  QString message;
  friend bool operator==(const TodoListErrorState&, const TodoListErrorState&) = default;
};

using TodoListState = std::variant<TodoListLoadingState, TodoListLoadedState, TodoListErrorState>;

}  // namespace vellora
