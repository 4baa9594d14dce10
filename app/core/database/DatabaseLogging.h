#pragma once

#include <QLoggingCategory>

namespace vellora {

// The log lines of the database layer, under "vellora.database" so that QT_LOGGING_RULES can switch them off.
Q_DECLARE_LOGGING_CATEGORY(lcDatabase)

}  // namespace vellora
