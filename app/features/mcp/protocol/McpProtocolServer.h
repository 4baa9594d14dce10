#pragma once

#include <QByteArray>
#include <QFuture>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "features/mcp/protocol/McpTool.h"

namespace vellora {

// How a server introduces itself in its initialize answer.
struct McpImplementation {
  std::string name;
  std::string version;
};

// The MCP protocol of one session: initialize with version negotiation, ping, tools/list and tools/call with
// input validation. It knows nothing of HTTP; the transport hands it each request.
class McpProtocolServer {
 public:
  explicit McpProtocolServer(McpImplementation implementation);

  // Tools are listed in registration order. A second tool with the same name is refused.
  void registerTool(std::shared_ptr<const McpTool> tool);

  // The JSON-RPC response ("result" or "error") to one request, as compact JSON text: bytes are shared, not
  // copied, as the answer passes from future to future. The future never fails; it may finish on another
  // thread when a tool's future does, and it does not refer to this server, so the session may end while a
  // call is still running.
  [[nodiscard]] QFuture<QByteArray> handle(const nlohmann::ordered_json& id, const std::string& method,
                                           const nlohmann::ordered_json& params);

  // The version agreed by initialize; none before.
  [[nodiscard]] const std::optional<std::string>& protocolVersion() const { return protocolVersion_; }
  [[nodiscard]] const std::vector<std::shared_ptr<const McpTool>>& tools() const { return tools_; }

 private:
  nlohmann::ordered_json initialize(const nlohmann::ordered_json& id, const nlohmann::ordered_json& params);
  nlohmann::ordered_json listTools(const nlohmann::ordered_json& id) const;
  QFuture<QByteArray> callTool(const nlohmann::ordered_json& id, const nlohmann::ordered_json& params);

  McpImplementation implementation_;
  std::vector<std::shared_ptr<const McpTool>> tools_;
  std::optional<std::string> protocolVersion_;
};

}  // namespace vellora
