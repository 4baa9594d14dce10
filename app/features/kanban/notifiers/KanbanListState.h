#pragma once

#include <QString>
#include <variant>
#include <vector>

#include "core/database/rows/Todo.h"
#include "core/di/EmptyState.h"

namespace vellora {

// The board's tasks are loading; also the state at creation, and what the board shows while no project is active.
using KanbanListLoadingState = EmptyState<struct KanbanListLoadingStateTag>;
// The tasks of the newest load in the repository's order, patched by the change events since.
struct KanbanListLoadedState {
  std::vector<Todo> todos;
  friend bool operator==(const KanbanListLoadedState&, const KanbanListLoadedState&) = default;
};
struct KanbanListErrorState {
  QString message;
  friend bool operator==(const KanbanListErrorState&, const KanbanListErrorState&) = default;
};

using KanbanListState = std::variant<KanbanListLoadingState, KanbanListLoadedState, KanbanListErrorState>;

}  // namespace vellora
