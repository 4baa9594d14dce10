#include "features/mcp/protocol/McpProtocolVersion.h"

#include <algorithm>

namespace vellora {

const std::vector<std::string>& McpProtocolVersion::supported() {
  static const std::vector<std::string> versions{std::string(kLatest), "2025-06-18", "2025-03-26"};
  return versions;
}

bool McpProtocolVersion::isSupported(std::string_view version) {
  const auto& versions = supported();
  return std::find(versions.begin(), versions.end(), version) != versions.end();
}

std::string McpProtocolVersion::negotiate(std::string_view requested) {
  return isSupported(requested) ? std::string(requested) : std::string(kLatest);
}

bool McpProtocolVersion::reportsInvalidArgumentsAsToolError(std::string_view version) {
  // Revisions are dates, so text order is time order.
  return version >= std::string_view("2025-11-25");
}

std::string McpProtocolVersion::supportedList() {
  std::string list;
  for (const auto& version : supported()) {
    if (!list.empty()) list += ", ";
    list += version;
  }
  return list;
}

}  // namespace vellora
