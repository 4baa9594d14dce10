#pragma once

#include <QLoggingCategory>

namespace vellora {

// The log lines of the preference and locale stores, under "vellora.storage" so that QT_LOGGING_RULES can switch them
// off.
Q_DECLARE_LOGGING_CATEGORY(lcStorage)

}  // namespace vellora
