#include "features/localizations/LocalizationsLogging.h"

namespace vellora {

Q_LOGGING_CATEGORY(lcLocalizations, "vellora.localizations")

}  // namespace vellora
