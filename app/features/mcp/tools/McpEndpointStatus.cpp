/*
 * Sorts a failed start into portTaken, for an HttpListenError that reports its address in use, or
 * failed; unbound scopes get a default notStarted value.
 */
#include "features/mcp/tools/McpEndpointStatus.h"

#include "core/network/LoopbackHttpServer.h"

namespace vellora {

McpEndpointStatus McpEndpointStatus::ofFailure(const std::exception& error) {
  const auto* listen = dynamic_cast<const HttpListenError*>(&error);
  return {listen != nullptr && listen->addressInUse() ? State::portTaken : State::failed};
}

const Provider<McpEndpointStatus> mcpEndpointStatusProvider([](ProviderScope&) {
  return std::make_shared<McpEndpointStatus>();
});

}  // namespace vellora
