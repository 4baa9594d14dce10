#pragma once

#include <QObject>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/database/rows/Todo.h"
#include "features/mcp/tools/McpTaskToolHandlers.h"
#include "features/mcp/tools/TaskListAnswers.h"
#include "features/todo/data/CreateTodoParams.h"

namespace vellora {

class JsonWriter;
class ProjectRepository;
class TodoRepository;

// The ten task tools over the task and project repositories that the screens use, so an agent's change is
// announced, reminded and linked to goals exactly like one made in a screen. Every body reads what it needs
// from the arguments before it waits; its futures finish on the thread that owns this object (the UI thread).
// No body checks that a project or status id names a row: the repositories store what is given. A related task
// id that names no task is refused by the repository, and its reason answered as the tool's error result.
class PathwiseMcpTaskTools final : public McpTaskToolHandlers {
 public:
  // Both repositories outlive this object.
  PathwiseMcpTaskTools(TodoRepository& todoRepository, ProjectRepository& projectRepository);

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

  // A task as agents see it: "id", "title", "description", "priority", "is_urgent", "status_id", "project_id",
  // "started_at", "completed_at" in that order, the times as local text with milliseconds and no zone.
  static void writeTask(JsonWriter& out, const Todo& todo);
  [[nodiscard]] static std::string taskJson(const Todo& todo);

 private:
  // The create request of one new task of `projectId` from a tool's task fields: start now unless given, end
  // and reminder by the draft's rules, the status by id, else by exact name, else the project's first status.
  QFuture<CreateTodoParams> _draftParams(std::int64_t projectId, const nlohmann::ordered_json& fields);
  QFuture<McpToolResult> _updateTask(const nlohmann::ordered_json& arguments);
  // The ids of the task's related tasks: its children, then its parents.
  QFuture<std::vector<std::int64_t>> relatedIds(std::int64_t id);

  TodoRepository& todoRepository_;
  ProjectRepository& projectRepository_;
  // Continuations run on this object's thread and are dropped when it is gone.
  QObject context_;
  // Shared with the pool threads that write list answers.
  std::shared_ptr<TaskListAnswers> listAnswers_ = std::make_shared<TaskListAnswers>();
};

}  // namespace vellora
