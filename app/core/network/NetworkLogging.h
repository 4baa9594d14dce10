#pragma once

#include <QLoggingCategory>

namespace vellora {

// The log lines of the local HTTP server, under "vellora.network" so that QT_LOGGING_RULES can switch them off.
Q_DECLARE_LOGGING_CATEGORY(lcNetwork)

}  // namespace vellora
