#pragma once

#include <QLoggingCategory>

namespace vellora {

// The log lines of the goals feature, under "vellora.goals" so that QT_LOGGING_RULES can switch them off.
Q_DECLARE_LOGGING_CATEGORY(lcGoals)

}  // namespace vellora
