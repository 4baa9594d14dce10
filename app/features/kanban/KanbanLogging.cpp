/*
 * Defines the category that failed board moves are logged under.
 */
#include "features/kanban/KanbanLogging.h"

namespace vellora {

Q_LOGGING_CATEGORY(lcKanban, "vellora.kanban")

}  // namespace vellora
