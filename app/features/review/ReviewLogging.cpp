/*
 * Defines the log category used by the review code.
 */
#include "features/review/ReviewLogging.h"

namespace vellora {

Q_LOGGING_CATEGORY(lcReview, "vellora.review")

}  // namespace vellora
