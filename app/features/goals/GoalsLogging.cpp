/*
 * Defines the logging category that the goals feature's messages go through.
 */
#include "features/goals/GoalsLogging.h"

namespace vellora {

Q_LOGGING_CATEGORY(lcGoals, "vellora.goals")

}  // namespace vellora
