#include "core/startup/McpServerStart.h"

#include <stdexcept>

#include "core/utils/ImmediateFuture.h"
#include "features/mcp/data/PathwiseMcpServer.h"

namespace vellora {

QFuture<std::shared_ptr<PathwiseMcpServer>> startMcpServer(RootContainer&, int, QObject*) {
  return failedFuture<std::shared_ptr<PathwiseMcpServer>>(
      std::make_exception_ptr(std::runtime_error("the task tools over the repositories are not in this build")));
}

}  // namespace vellora
