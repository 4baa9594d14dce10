#pragma once

#include <QByteArray>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vellora {

// JSON-RPC 2.0 framing of one message: the error codes, response objects and the classification of a posted
// body. Key order on the wire is "jsonrpc", "id", then "result" or "error".
class JsonRpc {
 public:
  static constexpr int kParseError = -32700;
  static constexpr int kInvalidRequest = -32600;
  static constexpr int kMethodNotFound = -32601;
  static constexpr int kInvalidParams = -32602;
  static constexpr int kInternalError = -32603;
  // Transport-level refusals (missing session, unsupported protocol version) and an unknown session.
  static constexpr int kServerError = -32000;
  static constexpr int kSessionNotFound = -32001;
  // Deeper JSON is refused before it is parsed: copying a parsed document recurses once per level, and
  // no message of ours needs more than a handful.
  static constexpr int kMaxDepth = 64;

  enum class Kind { Request, Notification, Response };

  // A well-formed single message. `id` is a string or an integer for requests and responses, null otherwise.
  struct Message {
    Kind kind = Kind::Request;
    nlohmann::ordered_json id;
    std::string method;
    nlohmann::ordered_json params;  // null when absent
  };

  // A body that is not one well-formed message: the error response to send with HTTP status 400.
  struct Refusal {
    nlohmann::ordered_json response;
  };

  // Parses a posted body: malformed JSON is a parse error, an array (a batch) and anything that is not a
  // JSON-RPC 2.0 request, notification or response is an invalid request.
  static std::variant<Message, Refusal> parse(const QByteArray& body);

  static nlohmann::ordered_json result(const nlohmann::ordered_json& id, nlohmann::ordered_json result);
  static nlohmann::ordered_json error(const nlohmann::ordered_json& id, int code, const std::string& message);
  // Compact UTF-8 text; ill-formed UTF-8 in a string (from stored data) is replaced instead of failing.
  static QByteArray serialize(const nlohmann::ordered_json& value);
  // The same text as serialize(result(id, {"content":[{"type":"text","text":text}], "isError":true when
  // flagged})), written without building the document: the text may hold a thousand tasks.
  static QByteArray serializeTextResult(const nlohmann::ordered_json& id, std::string_view text, bool isError);
  // What of that response follows the id (`,"result":…}`), which depends on nothing else of the request: an
  // answer kept in this form is answered again by writing only the id before it.
  static QByteArray textResultAfterId(std::string_view text, bool isError);
  // The response whose id is `id` and whose remaining bytes are `afterId` (from textResultAfterId).
  static QByteArray responseAroundId(const nlohmann::ordered_json& id, const QByteArray& afterId);
};

}  // namespace vellora
