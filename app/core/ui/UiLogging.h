#pragma once

#include <QLoggingCategory>

namespace vellora {

// The log lines of the control kit, under "vellora.ui" so that QT_LOGGING_RULES can switch them off.
Q_DECLARE_LOGGING_CATEGORY(lcUi)

}  // namespace vellora
