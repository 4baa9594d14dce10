#pragma once

#include <QLoggingCategory>

namespace vellora {

// The log lines of the desktop services (the colour scheme), under "vellora.platform" so that QT_LOGGING_RULES can
// switch them off.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

}  // namespace vellora
