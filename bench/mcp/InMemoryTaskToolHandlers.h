#pragma once

#include <QDateTime>
#include <cstdint>
#include <string>
#include <vector>

#include "features/mcp/protocol/JsonWriter.h"
#include "features/mcp/tools/McpTaskToolHandlers.h"

namespace vellora::bench {

// Task tool bodies over plain in-memory lists, answering in the tools' result forms. They stand in for the
// repositories so the endpoint can be run and measured without a database.
class InMemoryTaskToolHandlers final : public McpTaskToolHandlers {
 public:
  // Starts with one project ("Inbox", id 1), its three statuses and `taskCount` tasks in it.
  explicit InMemoryTaskToolHandlers(int taskCount);

  QFuture<McpToolResult> listProjects(const nlohmann::ordered_json& arguments) override;
  QFuture<McpToolResult> createProject(const nlohmann::ordered_json& arguments) override;
  QFuture<McpToolResult> listStatuses(const nlohmann::ordered_json& arguments) override;
  QFuture<McpToolResult> createStatus(const nlohmann::ordered_json& arguments) override;
  QFuture<McpToolResult> listTasks(const nlohmann::ordered_json& arguments) override;
  QFuture<McpToolResult> getTask(const nlohmann::ordered_json& arguments) override;
  QFuture<McpToolResult> createTask(const nlohmann::ordered_json& arguments) override;
  QFuture<McpToolResult> createTasks(const nlohmann::ordered_json& arguments) override;
  QFuture<McpToolResult> updateTask(const nlohmann::ordered_json& arguments) override;
  QFuture<McpToolResult> deleteTasks(const nlohmann::ordered_json& arguments) override;

 private:
  struct Named {
    std::int64_t id;
    std::string name;
    std::int64_t projectId;
  };
  struct Task {
    std::int64_t id;
    std::string title;
    std::string description;
    std::string priority;
    bool isUrgent;
    std::int64_t statusId;
    std::int64_t projectId;
    QDateTime startedAt;
    QDateTime completedAt;
  };

  // One task in the task JSON form, written straight to text.
  static void writeTask(JsonWriter& out, const Task& task);
  [[nodiscard]] static QFuture<McpToolResult> answerTask(const Task& task);
  std::int64_t addTask(std::int64_t projectId, const nlohmann::ordered_json& fields);
  Task* find(std::int64_t id);

  std::vector<Named> projects_;
  std::vector<Named> statuses_;
  std::vector<Task> tasks_;
  std::int64_t nextId_ = 1;
};

}  // namespace vellora::bench
