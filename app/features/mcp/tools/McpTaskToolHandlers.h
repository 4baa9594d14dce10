#pragma once

#include <QFuture>
#include <nlohmann/json.hpp>

#include "features/mcp/protocol/McpTool.h"

namespace vellora {

// The bodies of the ten task tools, one per tool. Each receives arguments that already passed the tool's
// input schema and answers the tool's result; a McpToolRefusal, thrown or failing the future, becomes the
// "Tool execution failed." result with the refusal's reason after it, any other exception that result alone. The
// implementation over the task and project repositories lives beside this interface; tests put fakes here.
class McpTaskToolHandlers {
 public:
  virtual ~McpTaskToolHandlers() = default;

  virtual QFuture<McpToolResult> listProjects(const nlohmann::ordered_json& arguments) = 0;
  virtual QFuture<McpToolResult> createProject(const nlohmann::ordered_json& arguments) = 0;
  virtual QFuture<McpToolResult> listStatuses(const nlohmann::ordered_json& arguments) = 0;
  virtual QFuture<McpToolResult> createStatus(const nlohmann::ordered_json& arguments) = 0;
  virtual QFuture<McpToolResult> listTasks(const nlohmann::ordered_json& arguments) = 0;
  virtual QFuture<McpToolResult> getTask(const nlohmann::ordered_json& arguments) = 0;
  virtual QFuture<McpToolResult> createTask(const nlohmann::ordered_json& arguments) = 0;
  virtual QFuture<McpToolResult> createTasks(const nlohmann::ordered_json& arguments) = 0;
  virtual QFuture<McpToolResult> updateTask(const nlohmann::ordered_json& arguments) = 0;
  virtual QFuture<McpToolResult> deleteTasks(const nlohmann::ordered_json& arguments) = 0;

  // The list_tasks answer kept for these arguments, as McpKeptAnswer gives it; none by default. Called on the
  // endpoint's thread, not the bodies'.
  virtual QByteArray keptListTasks(const nlohmann::ordered_json& arguments) {
    (void)arguments;
    return {};
  }
};

}  // namespace vellora
