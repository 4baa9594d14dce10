/*
 * Defines the logging category that the settings code writes its failures to.
 */
#include "features/settings/SettingsLogging.h"

namespace vellora {

Q_LOGGING_CATEGORY(lcSettings, "vellora.settings")

}  // namespace vellora
