#pragma once

#include <QLoggingCategory>

namespace vellora {

// The log lines of the home shell, under "vellora.home" so that QT_LOGGING_RULES can switch them off.
Q_DECLARE_LOGGING_CATEGORY(lcHome)

}  // namespace vellora
