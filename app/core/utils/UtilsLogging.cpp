#include "core/utils/UtilsLogging.h"

namespace vellora {

Q_LOGGING_CATEGORY(lcUtils, "vellora.utils")

}  // namespace vellora
