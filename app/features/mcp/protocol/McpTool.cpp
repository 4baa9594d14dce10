#include "features/mcp/protocol/McpTool.h"

#include "features/mcp/protocol/JsonText.h"

namespace vellora {

McpToolResult McpToolResult::ok(const nlohmann::ordered_json& value) {
  return {JsonText::compact(value), false, {}, {}};
}

McpToolResult McpToolResult::okText(std::string compactJson) { return {std::move(compactJson), false, {}, {}}; }

McpToolResult McpToolResult::error(std::string text) { return {std::move(text), true, {}, {}}; }

McpToolResult McpToolResult::failed(std::string reason) { return {kFailedText, true, std::move(reason), {}}; }

nlohmann::ordered_json McpToolResult::toJson() const& { return McpToolResult(*this).toJson(); }

nlohmann::ordered_json McpToolResult::toJson() && {
  nlohmann::ordered_json content;
  content["type"] = "text";
  content["text"] = std::move(text);
  nlohmann::ordered_json result;
  result["content"] = nlohmann::ordered_json::array({std::move(content)});
  if (!reason.empty()) result["content"].push_back({{"type", "text"}, {"text", std::move(reason)}});
  if (isError) result["isError"] = true;
  return result;
}

nlohmann::ordered_json McpToolAnnotations::toJson() const {
  nlohmann::ordered_json hints;
  hints["readOnlyHint"] = readOnlyHint;
  hints["destructiveHint"] = destructiveHint;
  hints["idempotentHint"] = idempotentHint;
  hints["openWorldHint"] = openWorldHint;
  return hints;
}

nlohmann::ordered_json McpTool::descriptor() const {
  nlohmann::ordered_json entry;
  entry["name"] = name;
  entry["description"] = description;
  entry["inputSchema"] = inputSchema;
  if (annotations) entry["annotations"] = annotations->toJson();
  return entry;
}

}  // namespace vellora
