#pragma once

#include <exception>

#include "core/di/Provider.h"

namespace vellora {

// Whether the MCP endpoint took its port at start-up, for the screen that tells the user how to connect to it.
// Start-up decides it once; the endpoint is never started again while the program runs.
struct McpEndpointStatus {
  enum class State {
    notStarted,  // no start-up ran (or it has not reached the endpoint yet)
    running,     // the endpoint listens
    portTaken,   // another program already listens on the endpoint's port
    failed,      // the endpoint could not start for another reason (the log says which)
  };
  State state = State::notStarted;

  // The status after a start that failed with `error`.
  [[nodiscard]] static McpEndpointStatus ofFailure(const std::exception& error);
};

// The status start-up recorded; `notStarted` in a scope that no start-up bound.
extern const Provider<McpEndpointStatus> mcpEndpointStatusProvider;

}  // namespace vellora
