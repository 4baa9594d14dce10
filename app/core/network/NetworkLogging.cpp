/*
 * Defines the logging category that the header declares, exactly once.
 */
#include "core/network/NetworkLogging.h"

namespace vellora {

Q_LOGGING_CATEGORY(lcNetwork, "vellora.network")

}  // namespace vellora
