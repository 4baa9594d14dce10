/*
 * Defines the one lcHome category that the header declares for its includers.
 */
#include "features/home/HomeLogging.h"

namespace vellora {

Q_LOGGING_CATEGORY(lcHome, "vellora.home")

}  // namespace vellora
