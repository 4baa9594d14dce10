#include "features/mcp/tools/PathwiseMcpServer.h"

#include "core/utils/Futures.h"
#include "features/mcp/tools/PathwiseMcpTaskTools.h"
#include "features/mcp/tools/PathwiseMcpTools.h"

namespace vellora {

PathwiseMcpServer::PathwiseMcpServer(TodoRepository& todoRepository, ProjectRepository& projectRepository, int port,
                                     QObject* parent)
    : PathwiseMcpServer(std::make_shared<PathwiseMcpTaskTools>(todoRepository, projectRepository), port, parent) {}

PathwiseMcpServer::PathwiseMcpServer(std::shared_ptr<McpTaskToolHandlers> handlers, int port, QObject* parent)
    : QObject(parent), handlers_(std::move(handlers)), port_(port) {}

PathwiseMcpServer::~PathwiseMcpServer() = default;

QFuture<int> PathwiseMcpServer::start() {
  if (port_ < 0 || port_ > 65535) {
    return failedFuture<int>(HttpListenError("Could not listen on port " + std::to_string(port_)));
  }
  endpoints_.push_back(std::make_unique<StreamableHttpEndpoint>(
      "127.0.0.1", static_cast<quint16>(port_), "/mcp", [this] { return _buildServer(); }, limits_));
  return endpoints_.back()->start();
}

void PathwiseMcpServer::stop() {
  for (const auto& endpoint : endpoints_) endpoint->stop();
}

const std::vector<std::shared_ptr<const McpTool>>& PathwiseMcpServer::_tools() {
  if (tools_.empty()) tools_ = PathwiseMcpTools::build(handlers_);
  return tools_;
}

std::unique_ptr<McpProtocolServer> PathwiseMcpServer::_buildServer() {
  auto server = std::make_unique<McpProtocolServer>(McpImplementation{"vellora", "1.0.0"});
  for (const auto& tool : _tools()) server->registerTool(tool);
  return server;
}

}  // namespace vellora
