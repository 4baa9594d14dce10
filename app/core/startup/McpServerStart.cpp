#include "core/startup/McpServerStart.h"

#include "core/analytics/Analytics.h"
#include "core/di/RootContainer.h"
#include "features/mcp/McpLogging.h"
#include "features/mcp/tools/PathwiseMcpServer.h"
#include "features/project/data/ProjectRepository.h"
#include "features/todo/data/TodoRepository.h"

namespace vellora {

QFuture<std::shared_ptr<PathwiseMcpServer>> startMcpServer(RootContainer& container, int port, QObject* owner,
                                                           std::function<void()> activity) {
  auto server =
      std::make_shared<PathwiseMcpServer>(*container.database, *container.todoRepository, *container.projectRepository,
                                          *container.notificationService, analytics(), port);
  server->setActivityObserver(std::move(activity));
  return server->start().then(owner, [server](int) { return server; });
}

QFuture<std::shared_ptr<PathwiseMcpServer>> serverOrNone(QFuture<std::shared_ptr<PathwiseMcpServer>> start) {
  using Server = std::shared_ptr<PathwiseMcpServer>;
  return start
      // A start whose answer never arrived (the program quit while the endpoint's thread was answering) ends
      // cancelled, without a server: said here as no server, since a failure handler would ask it for one. No
      // handler has a context object either: a hop to one that is never made, as the program quits, cancels too.
      .onCanceled([] { return Server(); })
      .onFailed([](const std::exception& error) {
        qCDebug(lcMcp).noquote() << "MCP server not started: " + QString::fromUtf8(error.what());
        return Server();
      })
      .onFailed([] {
        qCDebug(lcMcp).noquote() << "MCP server not started: unknown error";
        return Server();
      });
}

}  // namespace vellora
