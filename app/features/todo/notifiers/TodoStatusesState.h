#pragma once

#include <variant>
#include <vector>

#include "core/database/rows/TodoStatusData.h"
#include "core/di/EmptyState.h"

namespace vellora {

// No project is active (the state at creation).
using TodoStatusesInitialState = EmptyState<struct TodoStatusesInitialStateTag>;
using TodoStatusesLoadingState = EmptyState<struct TodoStatusesLoadingStateTag>;
// The project's statuses in repository order; the last one counts as done.
struct TodoStatusesSuccessState {
  std::vector<TodoStatusData> statuses;
  friend bool operator==(const TodoStatusesSuccessState&, const TodoStatusesSuccessState&) = default;
};
// The load failed; readers show no statuses.
using TodoStatusesExceptionState = EmptyState<struct TodoStatusesExceptionStateTag>;

using TodoStatusesState = std::variant<TodoStatusesInitialState, TodoStatusesLoadingState, TodoStatusesSuccessState,
                                       TodoStatusesExceptionState>;

}  // namespace vellora
