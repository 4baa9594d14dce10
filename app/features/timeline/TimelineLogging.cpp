/*
 * Holds the one definition of the logging category that the header declares.
 */
#include "features/timeline/TimelineLogging.h"

namespace vellora {

Q_LOGGING_CATEGORY(lcTimeline, "vellora.timeline")

}  // namespace vellora
