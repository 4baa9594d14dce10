#include "core/startup/McpServerStart.h"

#include "core/di/RootContainer.h"
#include "features/mcp/tools/PathwiseMcpServer.h"
#include "features/project/data/ProjectRepositoryImpl.h"
#include "features/todo/data/TodoRepository.h"

namespace vellora {

QFuture<std::shared_ptr<PathwiseMcpServer>> startMcpServer(RootContainer& container, int port, QObject* owner,
                                                           std::function<void()> activity) {
  auto server = std::make_shared<PathwiseMcpServer>(*container.todoRepository, *container.projectRepository, port);
  server->setActivityObserver(std::move(activity));
  return server->start().then(owner, [server](int) { return server; });
}

}  // namespace vellora
