/*
 * Keeps projects, statuses and tasks in vectors and carries out the task tools directly on them.
 * Each handler reads its JSON arguments, changes or filters the vectors and returns a future that
 * is already finished, so nothing runs later. Tasks are written as text through writeTask(), while
 * the smaller answers are built as JSON values. Tasks enter through addTask(), both the initial
 * ones and those the tools create, so they share its defaults and id sequence.
 */
#include "InMemoryTaskToolHandlers.h"

#include <algorithm>

#include "core/utils/Futures.h"
#include "features/mcp/tools/McpDateTime.h"
#include "features/mcp/tools/PathwiseMcpTools.h"

namespace vellora::bench {

namespace {

using json = nlohmann::ordered_json;

QFuture<McpToolResult> answer(const json& value) { return readyFuture(McpToolResult::ok(value)); }

json namedList(const std::vector<std::pair<std::int64_t, std::string>>& rows) {
  json list = json::array();
  for (const auto& [id, name] : rows) list.push_back({{"id", id}, {"name", name}});
  return list;
}

}  // namespace

InMemoryTaskToolHandlers::InMemoryTaskToolHandlers(int taskCount) {
  projects_.push_back({1, "Inbox", 0});
  for (const char* name : {"To do", "In progress", "Done"}) {
    // The id is the size before the push plus one, giving 1, 2 and 3; addTask() relies on 1 being
    // the first status.
    statuses_.push_back({static_cast<std::int64_t>(statuses_.size() + 1), name, 1});
  }
  for (int i = 0; i < taskCount; ++i) {
    // The moduli vary the data: task 1 (i = 0) has a description, high priority and urgency, and
    // the next with all three is task 106 (i = 105 = 3 * 5 * 7).
    addTask(1, {{"title", "Task " + std::to_string(i + 1)},
                {"description", i % 3 == 0 ? "Bring the receipts and the signed form" : ""},
                {"priority", i % 5 == 0 ? "high" : "low"},
                {"is_urgent", i % 7 == 0}});
  }
}

void InMemoryTaskToolHandlers::writeTask(JsonWriter& out, const Task& task) {
  // An empty description is written as null, so a reader can't tell an empty one from one never
  // given.
  out.beginObject().key("id").integer(task.id).key("title").string(task.title).key("description");
  if (task.description.empty()) {
    out.null();
  } else {
    out.string(task.description);
  }
  out.key("priority").string(task.priority).key("is_urgent").boolean(task.isUrgent);
  out.key("status_id").integer(task.statusId).key("project_id").integer(task.projectId);
  out.key("started_at").string(McpDateTime::localText(task.startedAt));
  out.key("completed_at").string(McpDateTime::localText(task.completedAt));
  out.endObject();
}

QFuture<McpToolResult> InMemoryTaskToolHandlers::answerTask(const Task& task) {
  JsonWriter out;
  writeTask(out, task);
  return readyFuture(McpToolResult::okText(out.take()));
}

// Fields missing from the JSON take the defaults below. It returns the id rather than a reference,
// since a later push may move the tasks in memory.
std::int64_t InMemoryTaskToolHandlers::addTask(std::int64_t projectId, const json& fields) {
  // Going through whole seconds drops the milliseconds of the current time.
  const QDateTime start = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
  // nextId_ only grows, so the id of a deleted task isn't given out again. Without
  // duration_minutes the end is 60 * 60 = 3600 seconds after the start.
  Task task{nextId_++,
            fields.value("title", ""),
            fields.value("description", ""),
            fields.value("priority", "low"),
            fields.value("is_urgent", false),
            fields.value("status_id", std::int64_t{1}),
            projectId,
            start,
            start.addSecs(fields.value("duration_minutes", std::int64_t{60}) * 60)};
  tasks_.push_back(std::move(task));
  return tasks_.back().id;
}

// A linear search, null when no task has the id. The pointer holds only until tasks_ next grows or
// shrinks.
InMemoryTaskToolHandlers::Task* InMemoryTaskToolHandlers::find(std::int64_t id) {
  const auto it = std::find_if(tasks_.begin(), tasks_.end(), [id](const Task& task) { return task.id == id; });
  return it == tasks_.end() ? nullptr : &*it;
}

QFuture<McpToolResult> InMemoryTaskToolHandlers::listProjects(const json&) {
  std::vector<std::pair<std::int64_t, std::string>> rows;
  for (const auto& project : projects_) rows.emplace_back(project.id, project.name);
  return answer(namedList(rows));
}

QFuture<McpToolResult> InMemoryTaskToolHandlers::createProject(const json& arguments) {
  // Counting gives unique ids here because projects are never removed; the same holds for
  // statuses. The name must be present in the arguments.
  projects_.push_back({static_cast<std::int64_t>(projects_.size() + 1), arguments["name"], 0});
  return answer({{"id", projects_.back().id}, {"name", projects_.back().name}});
}

QFuture<McpToolResult> InMemoryTaskToolHandlers::listStatuses(const json& arguments) {
  std::vector<std::pair<std::int64_t, std::string>> rows;
  for (const auto& status : statuses_) {
    // A project without statuses, or an unknown one, gives an empty list rather than an error.
    if (status.projectId == arguments["project_id"].get<std::int64_t>()) rows.emplace_back(status.id, status.name);
  }
  return answer(namedList(rows));
}

QFuture<McpToolResult> InMemoryTaskToolHandlers::createStatus(const json& arguments) {
  statuses_.push_back({static_cast<std::int64_t>(statuses_.size() + 1), arguments["name"], arguments["project_id"]});
  return answer("created");
}

QFuture<McpToolResult> InMemoryTaskToolHandlers::listTasks(const json& arguments) {
  const auto projectId = arguments["project_id"].get<std::int64_t>();
  const std::string search = arguments.value("search", "");
  JsonWriter out(tasks_.size() * 256);
  out.beginArray();
  for (const Task& task : tasks_) {
    if (task.projectId != projectId) continue;
    // A case-sensitive substring match in either text; an empty search lets every task through.
    // "Task 1" also finds "Task 10".
    if (!search.empty() && task.title.find(search) == std::string::npos &&
        task.description.find(search) == std::string::npos) {
      continue;
    }
    // The optional filters apply only when their key is present, and a task must pass all of them.
    if (arguments.contains("status_id") && task.statusId != arguments["status_id"].get<std::int64_t>()) continue;
    if (arguments.contains("is_urgent") && task.isUrgent != arguments["is_urgent"].get<bool>()) continue;
    writeTask(out, task);
  }
  out.endArray();
  return readyFuture(McpToolResult::okText(out.take()));
}

QFuture<McpToolResult> InMemoryTaskToolHandlers::getTask(const json& arguments) {
  const Task* task = find(arguments["id"].get<std::int64_t>());
  // An unknown id is answered with a tool result, not an exception.
  return task ? answerTask(*task) : readyFuture(PathwiseMcpTools::taskNotFound());
}

QFuture<McpToolResult> InMemoryTaskToolHandlers::createTask(const json& arguments) {
  // find() can't return null here, as addTask() has just appended the task with that id.
  return answerTask(*find(addTask(arguments["project_id"], arguments)));
}

QFuture<McpToolResult> InMemoryTaskToolHandlers::createTasks(const json& arguments) {
  json ids = json::array();
  // The ids are answered in the order of the given tasks, all of which go into the one project.
  for (const auto& item : arguments["tasks"]) ids.push_back(addTask(arguments["project_id"], item));
  return answer({{"created", ids}});
}

QFuture<McpToolResult> InMemoryTaskToolHandlers::updateTask(const json& arguments) {
  Task* task = find(arguments["id"].get<std::int64_t>());
  if (!task) return readyFuture(PathwiseMcpTools::taskNotFound());
  // Each field falls back to its present value, so an argument left out changes nothing.
  task->title = arguments.value("title", task->title);
  task->description = arguments.value("description", task->description);
  task->priority = arguments.value("priority", task->priority);
  task->isUrgent = arguments.value("is_urgent", task->isUrgent);
  return answerTask(*task);
}

QFuture<McpToolResult> InMemoryTaskToolHandlers::deleteTasks(const json& arguments) {
  for (const auto& id : arguments["ids"]) {
    // Ids are taken in order, so those ahead of an unknown one are already deleted when this
    // throws. An id listed twice is unknown the second time.
    if (!find(id.get<std::int64_t>())) throw std::runtime_error("Failed to delete todo");
    std::erase_if(tasks_, [&](const Task& task) { return task.id == id.get<std::int64_t>(); });
  }
  return answer("deleted " + std::to_string(arguments["ids"].size()));
}

}  // namespace vellora::bench
