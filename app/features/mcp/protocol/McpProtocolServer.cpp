#include "features/mcp/protocol/McpProtocolServer.h"

#include <stdexcept>

#include "core/utils/Futures.h"
#include "core/utils/LogExcerpt.h"
#include "features/mcp/McpLogging.h"
#include "features/mcp/protocol/JsonRpc.h"
#include "features/mcp/protocol/JsonSchemaValidator.h"
#include "features/mcp/protocol/McpProtocolVersion.h"

namespace vellora {

namespace {

using json = nlohmann::ordered_json;

// The longest reason answered: a refusal may quote what the caller sent (a date text megabytes long).
constexpr std::size_t kMaxReasonBytes = 1000;

// The answer to a call that needs no waiting.
QFuture<QByteArray> ready(const json& response) { return readyFuture(JsonRpc::serialize(response)); }

// A failure of ours: only the generic text goes to the caller, the detail only to the log.
json toolFailure(const json& id, const std::string& tool, const std::string& detail) {
  qCWarning(lcMcp).noquote() << "MCP tool" << logExcerpt(tool) << "failed:" << logExcerpt(detail);
  return JsonRpc::result(id, McpToolResult::failed().toJson());
}

// A call the tool refused: the caller learns why, so that it can correct the call.
json toolRefusal(const json& id, const std::string& tool, const std::string& reason) {
  qCWarning(lcMcp).noquote() << "MCP tool" << logExcerpt(tool) << "refused:" << logExcerpt(reason);
  return JsonRpc::result(id, McpToolResult::failed(logExcerpt(reason, kMaxReasonBytes).toStdString()).toJson());
}

}  // namespace

McpProtocolServer::McpProtocolServer(McpImplementation implementation) : implementation_(std::move(implementation)) {}

void McpProtocolServer::registerTool(std::shared_ptr<const McpTool> tool) {
  for (const auto& known : tools_) {
    if (known->name == tool->name) throw std::invalid_argument("Tool " + tool->name + " is already registered");
  }
  tools_.push_back(std::move(tool));
}

QFuture<QByteArray> McpProtocolServer::handle(const json& id, const std::string& method, const json& params) {
  if (method == "initialize") return ready(initialize(id, params));
  if (method == "ping") return ready(JsonRpc::result(id, json::object()));
  if (method == "tools/list") return ready(listTools(id));
  if (method == "tools/call") return callTool(id, params);
  return ready(JsonRpc::error(id, JsonRpc::kMethodNotFound, "Method not found: " + method));
}

json McpProtocolServer::initialize(const json& id, const json& params) {
  const auto requested = params.is_object() ? params.find("protocolVersion") : params.end();
  if (!params.is_object() || requested == params.end() || !requested->is_string()) {
    return JsonRpc::error(id, JsonRpc::kInvalidParams, "Invalid params: \"protocolVersion\" must be a string");
  }
  protocolVersion_ = McpProtocolVersion::negotiate(requested->get<std::string>());
  json result;
  result["protocolVersion"] = *protocolVersion_;
  result["capabilities"] = {{"tools", json::object()}};
  result["serverInfo"] = {{"name", implementation_.name}, {"version", implementation_.version}};
  return JsonRpc::result(id, std::move(result));
}

json McpProtocolServer::listTools(const json& id) const {
  json list = json::array();
  for (const auto& tool : tools_) list.push_back(tool->descriptor());
  return JsonRpc::result(id, {{"tools", std::move(list)}});
}

QFuture<QByteArray> McpProtocolServer::callTool(const json& id, const json& params) {
  const auto nameIt = params.is_object() ? params.find("name") : params.end();
  if (!params.is_object() || nameIt == params.end() || !nameIt->is_string()) {
    return ready(JsonRpc::error(id, JsonRpc::kInvalidParams, "Invalid params: \"name\" must be a string"));
  }
  const std::string name = nameIt->get<std::string>();
  std::shared_ptr<const McpTool> tool;
  for (const auto& candidate : tools_) {
    if (candidate->name == name) tool = candidate;
  }
  if (!tool) return ready(JsonRpc::error(id, JsonRpc::kInvalidParams, "Tool '" + name + "' not found"));

  // No "arguments" at all means none; anything there that is not an object (null included) is a malformed
  // call that the schema check refuses, never an empty one.
  static const json kNoArguments = json::object();
  const auto argumentsIt = params.find("arguments");
  const json& arguments = argumentsIt == params.end() ? kNoArguments : *argumentsIt;
  if (auto problem = JsonSchemaValidator::validate(tool->inputSchema, arguments)) {
    const std::string message = "Invalid arguments for tool '" + name + "': " + *problem;
    if (McpProtocolVersion::reportsInvalidArgumentsAsToolError(protocolVersion_.value_or(""))) {
      return ready(JsonRpc::result(id, McpToolResult::error(message).toJson()));
    }
    return ready(JsonRpc::error(id, JsonRpc::kInvalidParams, message));
  }

  // A kept answer needs neither the body's thread nor any JSON written again.
  if (tool->keptAnswer) {
    if (const QByteArray kept = tool->keptAnswer(arguments); !kept.isEmpty()) {
      return readyFuture(JsonRpc::responseAroundId(id, kept));
    }
  }

  QFuture<McpToolResult> running;
  try {
    running = tool->handler(arguments);
  } catch (const McpToolRefusal& refusal) {
    return ready(toolRefusal(id, name, refusal.what()));
  } catch (const std::exception& error) {
    return ready(toolFailure(id, name, error.what()));
  } catch (...) {
    return ready(toolFailure(id, name, "unknown exception"));
  }
  // Only values are captured: the continuation may run after this session has ended.
  auto respond = [id, name](QFuture<McpToolResult> done) {
    try {
      done.waitForFinished();  // rethrows a stored exception
      if (done.resultCount() == 0) throw std::runtime_error("the call was cancelled");
      const McpToolResult& result = *done.constBegin();  // read in place: no copy of a long text
      if (!result.reason.empty()) return JsonRpc::serialize(JsonRpc::result(id, result.toJson()));
      if (!result.afterId.isEmpty()) return JsonRpc::responseAroundId(id, result.afterId);
      return JsonRpc::serializeTextResult(id, result.text, result.isError);
    } catch (const McpToolRefusal& refusal) {
      return JsonRpc::serialize(toolRefusal(id, name, refusal.what()));
    } catch (const std::exception& error) {
      return JsonRpc::serialize(toolFailure(id, name, error.what()));
    } catch (...) {
      return JsonRpc::serialize(toolFailure(id, name, "unknown exception"));
    }
  };
  if (running.isFinished()) return readyFuture(respond(std::move(running)));
  return running.then(respond).onCanceled(
      [id, name] { return JsonRpc::serialize(toolFailure(id, name, "the call was cancelled")); });
}

}  // namespace vellora
