#pragma once

#include <QLoggingCategory>

namespace vellora {

// The log lines of the MCP endpoint (its start and its tools), under "vellora.mcp" so that QT_LOGGING_RULES can switch
// them off.
Q_DECLARE_LOGGING_CATEGORY(lcMcp)

}  // namespace vellora
