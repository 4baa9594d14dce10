#pragma once

#include <QObject>
#include <QThread>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/database/rows/Todo.h"
#include "features/mcp/tools/McpTaskToolHandlers.h"
#include "features/mcp/tools/TaskListAnswers.h"

namespace vellora {

class JsonWriter;
class ProjectRepository;
class TodoRepository;

// The ten task tools over the task and project repositories that the screens use, so an agent's change is
// announced, reminded and linked to goals exactly like one made in a screen. Every body reads what it needs
// from the arguments before it waits; its futures finish on the thread that owns this object (the thread of
// the repositories).
// The repositories refuse every id that names no row, or the wrong one: a project, a status (also one of
// another project), a related task, the task itself among its related tasks, a task to delete. That reason,
// like that of an argument that does not read or a value out of range, is answered after the generic failure
// text so that the agent can correct its call; a failure of ours is answered with the generic text alone.
// create_tasks and delete_tasks read and check every item first and write all in one transaction: a call that
// answers an error has changed nothing.
class PathwiseMcpTaskTools final : public McpTaskToolHandlers {
 public:
  // Both repositories outlive this object.
  PathwiseMcpTaskTools(TodoRepository& todoRepository, ProjectRepository& projectRepository);

  // The bodies' continuations run on `thread` from now on: call the bodies there, beside repositories that live
  // there too.
  void moveToThread(QThread& thread) { context_.moveToThread(&thread); }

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
  // Thread-safe: the kept answers and the tasks' versions may be read on any thread.
  QByteArray keptListTasks(const nlohmann::ordered_json& arguments) override;

  // A task as agents see it: "id", "title", "description", "priority", "is_urgent", "status_id", "project_id",
  // "started_at", "completed_at" in that order, the times as local text with milliseconds and no zone.
  static void writeTask(JsonWriter& out, const Todo& todo);
  [[nodiscard]] static std::string taskJson(const Todo& todo);

 private:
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
