#include "core/ui/UiLogging.h"

namespace vellora {

Q_LOGGING_CATEGORY(lcUi, "vellora.ui")

}  // namespace vellora
