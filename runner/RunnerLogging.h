#pragma once

#include <QLoggingCategory>

namespace vellora::runner {

// The log lines of the desktop program (window, engine host and native plugins), under "vellora.runner" so that
// QT_LOGGING_RULES can switch them off.
Q_DECLARE_LOGGING_CATEGORY(lcRunner)

}  // namespace vellora::runner
