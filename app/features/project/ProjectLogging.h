#pragma once

#include <QLoggingCategory>

namespace vellora {

// The log lines of the projects feature, under "vellora.project" so that QT_LOGGING_RULES can switch them off.
Q_DECLARE_LOGGING_CATEGORY(lcProject)

}  // namespace vellora
