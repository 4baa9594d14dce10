/*
 * Stands in for the real tool bodies so a test can see what the server handed over. The overrides
 * share record(), which notes the body's name, its arguments and the running thread, then gives a
 * finished future or whatever `answer` returns. Nothing here is locked, so the bodies must run on
 * the thread that reads the records.
 */
#pragma once

#include <QThread>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/utils/Futures.h"
#include "features/mcp/tools/McpTaskToolHandlers.h"

namespace vellora::test {

// Records which body ran with which arguments, and on which thread, and answers the body's name.
class RecordingToolHandlers final : public McpTaskToolHandlers {
 public:
  // The arguments are stored as a copy, so they can still be compared after the request is gone.
  std::vector<std::pair<std::string, nlohmann::ordered_json>> calls;
  std::vector<QThread*> threads;
  // When set, every body answers this instead (a future the test finishes when it likes).
  std::function<QFuture<McpToolResult>()> answer;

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
    threads.push_back(QThread::currentThread());
    // The call is recorded before `answer` runs, so a test can see that a body has started while
    // its future is still open.
    return answer ? answer() : readyFuture(McpToolResult::ok(body));
  }
};

}  // namespace vellora::test
