#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/utils/Futures.h"
#include "features/mcp/tools/McpTaskToolHandlers.h"

namespace vellora::test {

// Records which body ran with which arguments and answers the body's name.
class RecordingToolHandlers final : public McpTaskToolHandlers {
 public:
  std::vector<std::pair<std::string, nlohmann::ordered_json>> calls;

  QFuture<McpToolResult> listProjects(const nlohmann::ordered_json& a) override { return record("listProjects", a); }
  QFuture<McpToolResult> createProject(const nlohmann::ordered_json& a) override { return record("createProject", a); }
  QFuture<McpToolResult> listStatuses(const nlohmann::ordered_json& a) override { return record("listStatuses", a); }
  QFuture<McpToolResult> createStatus(const nlohmann::ordered_json& a) override { return record("createStatus", a); }
  QFuture<McpToolResult> listTasks(const nlohmann::ordered_json& a) override { return record("listTasks", a); }
  QFuture<McpToolResult> getTask(const nlohmann::ordered_json& a) override { return record("getTask", a); }
  QFuture<McpToolResult> createTask(const nlohmann::ordered_json& a) override { return record("createTask", a); }
  QFuture<McpToolResult> createTasks(const nlohmann::ordered_json& a) override { return record("createTasks", a); }
  QFuture<McpToolResult> updateTask(const nlohmann::ordered_json& a) override { return record("updateTask", a); }
  QFuture<McpToolResult> deleteTasks(const nlohmann::ordered_json& a) override { return record("deleteTasks", a); }

 private:
  QFuture<McpToolResult> record(const std::string& body, const nlohmann::ordered_json& arguments) {
    calls.emplace_back(body, arguments);
    return readyFuture(McpToolResult::ok(body));
  }
};

}  // namespace vellora::test
