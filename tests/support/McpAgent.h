#pragma once

#include <QByteArray>
#include <memory>
#include <nlohmann/json.hpp>

#include "RawHttpClient.h"
#include "TestHelpers.h"
#include "core/analytics/Analytics.h"
#include "core/di/RootContainer.h"
#include "features/mcp/tools/PathwiseMcpServer.h"

namespace vellora::test {

// An outside agent of a running module: it calls MCP tools over HTTP on an endpoint over the module's database,
// made as the module makes its own (which listens on a port a test cannot learn), so that its writes reach the
// screens the way a real agent's do. The endpoint starts with the first call.
class McpAgent {
 public:
  // The container outlives the agent.
  explicit McpAgent(RootContainer& container) : container_(container) {}

  // The tool's whole JSON-RPC answer; null when the endpoint did not answer.
  nlohmann::json callTool(const char* name, const nlohmann::json& arguments) {
    if (!server_) {
      server_ = std::make_unique<PathwiseMcpServer>(*container_.database, *container_.todoRepository,
                                                    *container_.projectRepository, *container_.notificationService,
                                                    analytics(), 0);
      port_ = static_cast<quint16>(await(server_->start()));
    }
    RawHttpClient client{port_};
    const QByteArray session = openMcpSession(client);
    const nlohmann::json request = {{"jsonrpc", "2.0"},
                                    {"id", 3},
                                    {"method", "tools/call"},
                                    {"params", {{"name", name}, {"arguments", arguments}}}};
    const auto response =
        client.roundTrip(mcpPost(QByteArray::fromStdString(request.dump()), "Mcp-Session-Id: " + session + "\r\n"));
    return response ? nlohmann::json::parse(response->body.toStdString()) : nlohmann::json();
  }

 private:
  RootContainer& container_;
  std::unique_ptr<PathwiseMcpServer> server_;
  quint16 port_ = 0;
};

}  // namespace vellora::test
