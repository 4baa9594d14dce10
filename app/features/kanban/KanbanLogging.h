#pragma once

#include <QLoggingCategory>

namespace vellora {

// The log lines of the kanban board, under "vellora.kanban" so that QT_LOGGING_RULES can switch them off.
Q_DECLARE_LOGGING_CATEGORY(lcKanban)

}  // namespace vellora
