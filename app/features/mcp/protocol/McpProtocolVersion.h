#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellora {

// The MCP revisions this server speaks over Streamable HTTP, and the rules that differ between them.
class McpProtocolVersion {
 public:
  static constexpr std::string_view kLatest = "2025-11-25";

  // Newest first.
  [[nodiscard]] static const std::vector<std::string>& supported();
  [[nodiscard]] static bool isSupported(std::string_view version);
  // The client's version when we speak it, else our newest (the client then decides whether to go on).
  [[nodiscard]] static std::string negotiate(std::string_view requested);
  // From 2025-11-25 on, arguments that fail the input schema are a tool error result the model can read;
  // before, they were a JSON-RPC error.
  [[nodiscard]] static bool reportsInvalidArgumentsAsToolError(std::string_view version);
  // "2025-11-25, 2025-06-18, 2025-03-26", for error messages.
  [[nodiscard]] static std::string supportedList();
};

}  // namespace vellora
