#pragma once

#include <QFuture>
#include <QObject>
#include <memory>
#include <vector>

#include "core/network/HttpLimits.h"
#include "features/mcp/protocol/McpProtocolServer.h"
#include "features/mcp/protocol/StreamableHttpEndpoint.h"
#include "features/mcp/tools/McpTaskToolHandlers.h"

namespace vellora {

class ProjectRepository;
class TodoRepository;

// Vellora's MCP server for outside agents: the Streamable HTTP endpoint on 127.0.0.1, path "/mcp", where
// every session gets its own protocol server with the ten task tools. It runs on the event loop of the
// thread that starts it and serves until the process ends.
class PathwiseMcpServer : public QObject {
  Q_OBJECT

 public:
  // The tools work on these two repositories, which outlive the server. The start-up passes port 4433.
  PathwiseMcpServer(TodoRepository& todoRepository, ProjectRepository& projectRepository, int port,
                    QObject* parent = nullptr);
  // The tools run the given bodies instead (for tests and measurements).
  PathwiseMcpServer(std::shared_ptr<McpTaskToolHandlers> handlers, int port, QObject* parent = nullptr);
  ~PathwiseMcpServer() override;

  // Binds the listener and gives the bound port (useful with port 0); fails with HttpListenError when the
  // port is taken. Each call makes a new endpoint.
  QFuture<int> start();
  // Stops accepting requests: the listeners close and every connection is dropped. The application's quit
  // calls it before the database finishes its queue.
  void stop();

  [[nodiscard]] int port() const { return port_; }
  // Bounds and timeouts of the endpoints made by later start() calls.
  void setHttpLimits(const HttpLimits& limits) { limits_ = limits; }

 private:
  // The tool descriptions, built on first use and shared by every session.
  const std::vector<std::shared_ptr<const McpTool>>& _tools();
  // A protocol server for one new session, introduced as "vellora" 1.0.0 with the ten tools.
  std::unique_ptr<McpProtocolServer> _buildServer();

  std::shared_ptr<McpTaskToolHandlers> handlers_;
  int port_;
  HttpLimits limits_;
  std::vector<std::shared_ptr<const McpTool>> tools_;
  std::vector<std::unique_ptr<StreamableHttpEndpoint>> endpoints_;
};

}  // namespace vellora
