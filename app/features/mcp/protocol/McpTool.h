#pragma once

#include <QByteArray>
#include <QFuture>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace vellora {

// What a tool call answers: one text content, flagged as an error or not; a refused call carries its reason
// as a second text content.
struct McpToolResult {
  // The first text of every failed call, whatever went wrong.
  static constexpr const char* kFailedText = "Tool execution failed.";

  std::string text;
  bool isError = false;
  // Why the call was refused, when the caller can correct it; empty for none.
  std::string reason = {};
  // The answer as its response goes on the wire after the JSON-RPC id (JsonRpc::textResultAfterId), when it
  // was written so ahead (a list that is kept): the response is then these bytes behind the id, written as they
  // are, and `text` is left empty, so that no text is copied again. Not part of the value.
  QByteArray afterId = {};

  // A success whose text is the compact JSON of `value` (a string keeps its quotation marks).
  static McpToolResult ok(const nlohmann::ordered_json& value);
  // A success whose text is already compact JSON (from a JsonWriter), taken as it is.
  static McpToolResult okText(std::string compactJson);
  static McpToolResult error(std::string text);
  // The failed call: kFailedText, then the reason when there is one.
  static McpToolResult failed(std::string reason = {});

  // The MCP CallToolResult: {"content":[{"type":"text","text":…}]} plus "isError":true on errors, with the
  // reason as a second text item when there is one. The rvalue form moves the text instead of copying it (it
  // can be a thousand tasks long).
  [[nodiscard]] nlohmann::ordered_json toJson() const&;
  [[nodiscard]] nlohmann::ordered_json toJson() &&;

  bool operator==(const McpToolResult& other) const {
    return text == other.text && isError == other.isError && reason == other.reason;
  }
};

// Behaviour hints sent with a tool; all four are always sent.
struct McpToolAnnotations {
  bool readOnlyHint = false;
  bool destructiveHint = true;
  bool idempotentHint = false;
  bool openWorldHint = true;

  [[nodiscard]] nlohmann::ordered_json toJson() const;
};

// A call that a tool's body refused for a reason the caller can act on (an id that names nothing, a value out
// of range); the message is that reason, in words fit for the caller. Answered with the generic failure text
// and the reason as a second text content.
class McpToolRefusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A tool's body. It runs on the event loop's thread after the arguments passed the input schema; it must
// copy what it needs from `arguments` before it waits. A McpToolRefusal, thrown or failing the future, is
// answered with its reason; any other exception with the generic failure result alone, since its message
// may hold what the caller has no business seeing (a file path, a statement).
using McpToolHandler = std::function<QFuture<McpToolResult>(const nlohmann::ordered_json& arguments)>;

// What was kept of an earlier answer to the same call, as the bytes of its response after the JSON-RPC id
// (JsonRpc::textResultAfterId); empty when nothing stands. It runs on the caller's thread (the endpoint's),
// after the arguments passed the input schema and before the body would: it must answer at once, be
// thread-safe and never throw.
using McpKeptAnswer = std::function<QByteArray(const nlohmann::ordered_json& arguments)>;

// One tool as registered on a protocol server. The input schema's key order is sent as it stands.
struct McpTool {
  std::string name;
  std::string description;
  nlohmann::ordered_json inputSchema;
  std::optional<McpToolAnnotations> annotations;
  McpToolHandler handler;
  // When it gives bytes, the call is answered with them and the handler does not run.
  McpKeptAnswer keptAnswer = {};

  // The tool's entry in a tools/list answer: "name", "description", "inputSchema", then "annotations".
  [[nodiscard]] nlohmann::ordered_json descriptor() const;
};

}  // namespace vellora
