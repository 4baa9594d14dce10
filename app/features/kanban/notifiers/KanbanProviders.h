#pragma once

#include "core/di/Provider.h"
#include "features/kanban/notifiers/KanbanListNotifier.h"

namespace vellora {

// The board's task list, built over the container's task repository on first read and kept for the scope's life.
extern const Provider<KanbanListNotifier> kanbanListNotifier;

}  // namespace vellora
