#include "core/theme/ThemeLogging.h"

namespace vellora {

Q_LOGGING_CATEGORY(lcTheme, "vellora.theme")

}  // namespace vellora
