#include "features/mcp/McpLogging.h"

namespace vellora {

Q_LOGGING_CATEGORY(lcMcp, "vellora.mcp")

}  // namespace vellora
