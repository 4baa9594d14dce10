#pragma once

#include <QLoggingCategory>

namespace vellora {

// The log lines of the shared helpers (date formats), under "vellora.utils" so that QT_LOGGING_RULES can switch them
// off.
Q_DECLARE_LOGGING_CATEGORY(lcUtils)

}  // namespace vellora
