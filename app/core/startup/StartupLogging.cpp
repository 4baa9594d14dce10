#include "core/startup/StartupLogging.h"

namespace vellora {

Q_LOGGING_CATEGORY(lcStartup, "vellora.startup")

}  // namespace vellora
