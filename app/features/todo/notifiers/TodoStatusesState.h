#pragma once

#include <variant>
#include <vector>

#include "core/database/rows/TodoStatusData.h"

namespace vellora {

// No project is active (the state at creation).
struct TodoStatusesInitialState {
  friend bool operator==(const TodoStatusesInitialState&, const TodoStatusesInitialState&) = default;
};
struct TodoStatusesLoadingState {
  friend bool operator==(const TodoStatusesLoadingState&, const TodoStatusesLoadingState&) = default;
};
// The project's statuses in repository order; the last one counts as done.
struct TodoStatusesSuccessState {
  std::vector<TodoStatusData> statuses;
  friend bool operator==(const TodoStatusesSuccessState&, const TodoStatusesSuccessState&) = default;
};
// The load failed; readers show no statuses.
struct TodoStatusesExceptionState {
  friend bool operator==(const TodoStatusesExceptionState&, const TodoStatusesExceptionState&) = default;
};

using TodoStatusesState = std::variant<TodoStatusesInitialState, TodoStatusesLoadingState, TodoStatusesSuccessState,
                                       TodoStatusesExceptionState>;

}  // namespace vellora
