#pragma once

#include <QLoggingCategory>

namespace vellora {

// The log lines of the settings screens, under "vellora.settings" so that QT_LOGGING_RULES can switch them off.
Q_DECLARE_LOGGING_CATEGORY(lcSettings)

}  // namespace vellora
