#pragma once

#include <QLoggingCategory>

namespace vellora {

// The log lines of the start-up sequence, under "vellora.startup" so that QT_LOGGING_RULES can switch them off.
Q_DECLARE_LOGGING_CATEGORY(lcStartup)

}  // namespace vellora
