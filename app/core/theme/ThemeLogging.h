#pragma once

#include <QLoggingCategory>

namespace vellora {

// The log lines of the theme, under "vellora.theme" so that QT_LOGGING_RULES can switch them off.
Q_DECLARE_LOGGING_CATEGORY(lcTheme)

}  // namespace vellora
