#pragma once

#include <QLoggingCategory>

namespace vellora {

// The log lines of the analytics clients, under "vellora.analytics" so that QT_LOGGING_RULES can switch them off.
Q_DECLARE_LOGGING_CATEGORY(lcAnalytics)

}  // namespace vellora
