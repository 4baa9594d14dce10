/*
 * Classifies a posted JSON-RPC body as one message or a refusal, and builds the responses sent
 * back. Parsing goes in stages, from nesting depth through syntax and shape to the single members,
 * and the first stage that fails decides the refusal. Short responses are built as documents and
 * then serialized, while tool texts are spliced between fixed pieces of JSON without a document
 * around them. Nothing is kept between calls.
 */
#include "features/mcp/protocol/JsonRpc.h"

#include "features/mcp/protocol/JsonText.h"

namespace vellora {

namespace {

JsonRpc::Refusal invalid(const nlohmann::ordered_json& id, const std::string& message) {
  return {JsonRpc::error(id, JsonRpc::kInvalidRequest, message)};
}

// Fractions, booleans, objects and null fail here, so 1.5 is refused as an id.
bool isValidId(const nlohmann::ordered_json& id) { return id.is_string() || id.is_number_integer(); }

// Whether brackets outside strings nest deeper than `limit`; malformed text is left to the parser.
bool nestsDeeperThan(const QByteArray& body, int limit) {
  // With a limit of 64, the 65th bracket open at once stops the scan. Brackets inside a string
  // leave the count alone, and `escaped` keeps an escaped quotation mark from ending the string
  // early.
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : body) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// The pieces of a tool's text result around its id and its text.
constexpr std::string_view kBeforeId = R"({"jsonrpc":"2.0","id":)";
constexpr std::string_view kBeforeText = R"(,"result":{"content":[{"type":"text","text":)";
std::string_view textResultTail(bool isError) { return isError ? R"(}],"isError":true}})" : "}]}}"; }

}  // namespace

std::variant<JsonRpc::Message, JsonRpc::Refusal> JsonRpc::parse(const QByteArray& body) {
  if (nestsDeeperThan(body, kMaxDepth)) {
    return invalid(nullptr, "Invalid Request: JSON nested deeper than " + std::to_string(kMaxDepth) + " levels");
  }
  // With exceptions turned off, malformed text comes back as a discarded value instead of a throw.
  nlohmann::ordered_json value = nlohmann::ordered_json::parse(body.cbegin(), body.cend(), nullptr, false);
  if (value.is_discarded()) return Refusal{error(nullptr, kParseError, "Parse error: the body is not valid JSON")};
  if (value.is_array()) return invalid(nullptr, "Invalid Request: batch requests are not supported");
  if (!value.is_object()) return invalid(nullptr, "Invalid Request: the message must be a JSON object");

  const auto idIt = value.find("id");
  const bool hasId = idIt != value.end();
  // Settled before the other checks so that their refusals can carry the caller's id; an unusable
  // id is answered as null.
  const nlohmann::ordered_json id = hasId && isValidId(*idIt) ? *idIt : nlohmann::ordered_json();
  const auto version = value.find("jsonrpc");
  if (version == value.end() || *version != "2.0") return invalid(id, "Invalid Request: \"jsonrpc\" must be \"2.0\"");
  // An explicit null counts as a present id and is refused here, so it can't pass for a
  // notification.
  if (hasId && !isValidId(*idIt)) return invalid(nullptr, "Invalid Request: \"id\" must be a string or an integer");

  Message message;
  message.id = id;
  const auto method = value.find("method");
  if (method != value.end()) {
    if (!method->is_string()) return invalid(id, "Invalid Request: \"method\" must be a string");
    message.kind = hasId ? Kind::Request : Kind::Notification;
    message.method = method->get<std::string>();
    const auto params = value.find("params");
    if (params != value.end()) {
      if (!params->is_object() && !params->is_array()) {
        return invalid(id, "Invalid Request: \"params\" must be an object or an array");
      }
      message.params = std::move(*params);
    }
    return message;
  }
  const bool hasResult = value.contains("result");
  const bool hasError = value.contains("error");
  // Exactly one of the two has to be there. Only the kind and the id are passed on, not the
  // payload.
  if (hasId && hasResult != hasError) {
    message.kind = Kind::Response;
    return message;
  }
  return invalid(id, "Invalid Request: not a request, notification or response");
}

nlohmann::ordered_json JsonRpc::result(const nlohmann::ordered_json& id, nlohmann::ordered_json result) {
  nlohmann::ordered_json response;
  response["jsonrpc"] = "2.0";
  response["id"] = id;
  response["result"] = std::move(result);
  return response;
}

nlohmann::ordered_json JsonRpc::error(const nlohmann::ordered_json& id, int code, const std::string& message) {
  nlohmann::ordered_json response;
  response["jsonrpc"] = "2.0";
  response["id"] = id;
  // nlohmann turns a list of pairs that each start with a string into an object, not an array.
  response["error"] = {{"code", code}, {"message", message}};
  return response;
}

// For id 7 and the text hi this gives
// {"jsonrpc":"2.0","id":7,"result":{"content":[{"type":"text","text":"hi"}]}}; the tail closes the
// content item, the array, the result and the response.
QByteArray JsonRpc::serializeTextResult(const nlohmann::ordered_json& id, std::string_view text, bool isError) {
  const std::string head = std::string(kBeforeId) + JsonText::compact(id) + std::string(kBeforeText);
  return JsonText::bytesAround(head, text, textResultTail(isError));
}

// Uses the same pieces as serializeTextResult, so putting an id in front through responseAroundId
// gives identical bytes.
QByteArray JsonRpc::textResultAfterId(std::string_view text, bool isError) {
  return JsonText::bytesAround(kBeforeText, text, textResultTail(isError));
}

QByteArray JsonRpc::responseAroundId(const nlohmann::ordered_json& id, const QByteArray& afterId) {
  const std::string idText = JsonText::compact(id);
  QByteArray out;
  out.reserve(static_cast<qsizetype>(kBeforeId.size() + idText.size()) + afterId.size());
  out.append(kBeforeId.data(), static_cast<qsizetype>(kBeforeId.size()));
  out.append(idText.data(), static_cast<qsizetype>(idText.size()));
  out.append(afterId);
  return out;
}

QByteArray JsonRpc::serialize(const nlohmann::ordered_json& value) { return JsonText::compactBytes(value); }

}  // namespace vellora
