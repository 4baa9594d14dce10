#include "core/platform/PlatformLogging.h"

namespace vellora {

Q_LOGGING_CATEGORY(lcPlatform, "vellora.platform")

}  // namespace vellora
