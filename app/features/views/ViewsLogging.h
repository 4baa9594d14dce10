#pragma once

#include <QLoggingCategory>

namespace vellora {

// The log lines of the task views, under "vellora.views" so that QT_LOGGING_RULES can switch them off.
Q_DECLARE_LOGGING_CATEGORY(lcViews)

}  // namespace vellora
