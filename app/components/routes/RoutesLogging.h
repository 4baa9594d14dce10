#pragma once

#include <QLoggingCategory>

namespace vellora {

// The log lines of the navigation, under "vellora.routes" so that QT_LOGGING_RULES can switch them off.
Q_DECLARE_LOGGING_CATEGORY(lcRoutes)

}  // namespace vellora
