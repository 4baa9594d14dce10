#include "features/mcp/tools/PathwiseMcpTaskTools.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>

#include "core/database/DatabaseError.h"
#include "core/utils/Futures.h"
#include "core/utils/IdLists.h"
#include "core/utils/Utf8Text.h"
#include "features/mcp/protocol/JsonWriter.h"
#include "features/mcp/tools/McpDateTime.h"
#include "features/mcp/tools/PathwiseMcpTools.h"
#include "features/project/data/ProjectRepository.h"
#include "features/todo/data/TaskDraft.h"
#include "features/todo/data/TaskTimes.h"
#include "features/todo/data/TodoRepository.h"

namespace vellora {

namespace {

using json = nlohmann::ordered_json;
using std::chrono::milliseconds;

// The colour of a status created without one: opaque grey.
constexpr std::int64_t kDefaultStatusColor = 0xFF888888;
constexpr std::int64_t kMaxColor = 0xFFFFFFFF;
// The longest duration: the largest 32-bit count of minutes, about 4,083 years. Far longer than any task; a
// count past it is a wrapped-around or mistyped number, not a plan.
constexpr std::int64_t kMaxMinutes = std::numeric_limits<std::int32_t>::max();
// The longest reminder lead: a leap year. Far more than any reminder wants (the editor offers two weeks at
// most), and it keeps the reminder within a year of a start that was read as a date of years 1 to 9999, where
// every date reads, stores and answers as itself; a larger lead put reminders thousands of years back.
constexpr std::int64_t kMaxReminderMinutes = 366 * 24 * 60;

// ---- Reading arguments. They passed the tool's input schema, so a present value has the schema's type; an
// absent key reads as none.

const json* member(const json& arguments, const char* key) {
  const auto it = arguments.find(key);
  return it == arguments.end() || it->is_null() ? nullptr : &*it;
}

std::optional<std::int64_t> integer(const json& arguments, const char* key) {
  const json* value = member(arguments, key);
  if (!value || !value->is_number()) return std::nullopt;
  // A whole number may arrive written with a fraction part ("5.0"); the schema let only such numbers through.
  return value->is_number_float() ? static_cast<std::int64_t>(value->get<double>()) : value->get<std::int64_t>();
}

std::int64_t requiredInteger(const json& arguments, const char* key) {
  const auto value = integer(arguments, key);
  if (!value) throw std::invalid_argument(std::string(key) + " is required");
  return *value;
}

std::optional<QString> text(const json& arguments, const char* key) {
  const json* value = member(arguments, key);
  if (!value || !value->is_string()) return std::nullopt;
  return utf8Text(value->get_ref<const std::string&>());
}

std::optional<bool> flag(const json& arguments, const char* key) {
  const json* value = member(arguments, key);
  if (!value || !value->is_boolean()) return std::nullopt;
  return value->get<bool>();
}

std::optional<QDateTime> date(const json& arguments, const char* key) {
  const json* value = member(arguments, key);
  if (!value) return std::nullopt;
  try {
    return McpDateTime::parse(*value);
  } catch (const std::invalid_argument& error) {
    throw std::invalid_argument(std::string(key) + ": " + error.what());
  }
}

// A start or end the task may have; a text with an offset may land outside the years it was written in.
std::optional<QDateTime> taskTime(const json& arguments, const char* key) {
  std::optional<QDateTime> time = date(arguments, key);
  if (time) requireTaskTime(*time, key);
  return time;
}

// The duration as given. Zero or less counts as none, as the end's rule says, however far below zero; more
// than the longest duration is refused.
std::optional<milliseconds> durationOf(const json& arguments) {
  const json* value = member(arguments, "duration_minutes");
  if (!value || !value->is_number()) return std::nullopt;
  // Compared as a floating-point count first: a count past 64 bits would wrap around as an integer, and its
  // cast from floating point would be undefined.
  const double count = value->get<double>();
  if (count > double(kMaxMinutes)) {
    throw std::invalid_argument("duration_minutes must be at most " + std::to_string(kMaxMinutes) +
                                " (about 4,083 years)");
  }
  if (count <= 0) return milliseconds::zero();
  return std::chrono::minutes(value->is_number_float() ? static_cast<std::int64_t>(count) : value->get<std::int64_t>());
}

std::optional<TodoPriority> priorityOf(const json& arguments) {
  const std::optional<QString> name = text(arguments, "priority");
  return name ? todoPriorityFromName(*name) : std::nullopt;
}

std::optional<std::vector<std::int64_t>> ids(const json& arguments, const char* key) {
  const json* value = member(arguments, key);
  if (!value || !value->is_array()) return std::nullopt;
  std::vector<std::int64_t> list;
  list.reserve(value->size());
  for (const json& element : *value) {
    if (!element.is_number()) throw std::invalid_argument(std::string(key) + " must hold integers");
    list.push_back(element.is_number_float() ? static_cast<std::int64_t>(element.get<double>())
                                             : element.get<std::int64_t>());
  }
  return list;
}

// The task properties that create_task, each item of create_tasks and update_task share, read once before
// anything waits.
struct TaskFields {
  std::optional<QString> title;
  std::optional<QString> description;
  std::optional<TodoPriority> priority;
  std::optional<std::int64_t> statusId;
  std::optional<bool> isUrgent;
  std::optional<QString> status;
  std::optional<QDateTime> startedAt;
  std::optional<QDateTime> completedAt;
  std::optional<milliseconds> duration;
  std::optional<std::int64_t> remindMinutesBefore;
  std::optional<QDateTime> remindAt;
  std::optional<std::vector<std::int64_t>> relatedTaskIds;

  static TaskFields read(const json& arguments) {
    TaskFields fields;
    fields.title = text(arguments, "title");
    fields.description = text(arguments, "description");
    fields.priority = priorityOf(arguments);
    fields.statusId = integer(arguments, "status_id");
    fields.isUrgent = flag(arguments, "is_urgent");
    fields.status = text(arguments, "status");
    fields.startedAt = taskTime(arguments, "started_at");
    fields.completedAt = taskTime(arguments, "completed_at");
    fields.duration = durationOf(arguments);
    fields.remindMinutesBefore = integer(arguments, "remind_minutes_before");
    if (fields.remindMinutesBefore &&
        (*fields.remindMinutesBefore < 0 || *fields.remindMinutesBefore > kMaxReminderMinutes)) {
      throw std::invalid_argument("remind_minutes_before must be between 0 and " + std::to_string(kMaxReminderMinutes) +
                                  " (366 days)");
    }
    fields.remindAt = date(arguments, "remind_at");
    fields.relatedTaskIds = ids(arguments, "related_task_ids");
    return fields;
  }

  // The planned end from a start by the draft's rule: a stated end wins over a duration. An end past the last
  // year a task may have is refused, naming the argument that put it there.
  [[nodiscard]] QDateTime endFrom(const QDateTime& start) const {
    QDateTime end = TaskDraft::endFor(start, duration, completedAt);
    if (!isTaskTime(end)) {
      const char* cause = completedAt                         ? "completed_at"
                          : duration && duration->count() > 0 ? "duration_minutes"
                                                              : "started_at";
      throw std::invalid_argument(std::string("The planned end lies past the year 9999 (from ") + cause + ")");
    }
    return end;
  }
  [[nodiscard]] std::optional<milliseconds> leadFrom(const QDateTime& start) const {
    return TaskDraft::reminderFor(start, remindAt, remindMinutesBefore);
  }
};

// The id of the first status named exactly `name` (case matters), if any.
std::optional<std::int64_t> statusNamed(const std::vector<TodoStatusData>& statuses, const QString& name) {
  const auto it =
      std::find_if(statuses.begin(), statuses.end(), [&name](const TodoStatusData& s) { return s.name == name; });
  return it == statuses.end() ? std::nullopt : std::optional<std::int64_t>(it->id);
}

// One task to create, read from its task fields before anything waits; it becomes the create request once
// the project's statuses are known.
struct NewTask {
  TaskFields fields;
  QDateTime start;
  QDateTime end;

  // Starts now unless given; the end by the draft's rules.
  static NewTask read(const json& arguments) {
    TaskFields fields = TaskFields::read(arguments);
    QDateTime start = fields.startedAt.value_or(QDateTime::currentDateTime());
    QDateTime end = fields.endFrom(start);
    return {std::move(fields), std::move(start), std::move(end)};
  }

  // The request for `projectId`: the reminder by the draft's rules, the status by id, else by exact name,
  // else the project's first status.
  [[nodiscard]] CreateTodoParams params(std::int64_t projectId, const std::vector<TodoStatusData>& statuses) const {
    std::optional<std::int64_t> statusId = fields.statusId;
    if (!statusId && fields.status) statusId = statusNamed(statuses, *fields.status);
    const TaskDraft draft(fields.title.value_or(QString()), fields.description, start, end,
                          fields.priority.value_or(TodoPriority::low), fields.isUrgent.value_or(false), statusId,
                          fields.leadFrom(start));
    const std::optional<std::int64_t> firstStatus =
        statuses.empty() ? std::nullopt : std::optional<std::int64_t>(statuses.front().id);
    return draft.withDefaultStatus(firstStatus)
        .toCreateParams(projectId, distinctIds(fields.relatedTaskIds.value_or(std::vector<std::int64_t>())));
  }
};

// The filter of a list_tasks call, and the key of its kept answer: each part in a fixed form, the free text
// last, so that two filters share a key only when they list the same tasks.
struct ListFilter {
  GetAllTodosParams filter;
  std::string key;

  static ListFilter read(const json& arguments) {
    ListFilter list;
    GetAllTodosParams& filter = list.filter;
    filter.search = text(arguments, "search").value_or(QString());
    if (const auto statusId = integer(arguments, "status_id")) filter.statusIds = {*statusId};
    filter.projectId = requiredInteger(arguments, "project_id");
    filter.isUrgent = flag(arguments, "is_urgent");
    list.key = std::to_string(*filter.projectId) + '|' +
               (filter.statusIds.empty() ? std::string() : std::to_string(*filter.statusIds.begin())) + '|' +
               (filter.isUrgent ? std::to_string(int(*filter.isUrgent)) : std::string()) + '|' +
               filter.search.toStdString();
    return list;
  }
};

template <class Row>
McpToolResult idsAndNames(const std::vector<Row>& rows) {
  JsonWriter out(rows.size() * 48 + 2);
  out.beginArray();
  for (const Row& row : rows) out.beginObject().key("id").integer(row.id).key("name").string(row.name).endObject();
  out.endArray();
  return McpToolResult::okText(out.take());
}

// The task to update is not there: answered with the tool's own error result, not as a failure.
struct TaskMissing : std::exception {};

// The failing cells of a row the table refused ("title: Must at least be 1 characters long."), without the
// row itself, which holds whole texts the caller sent.
std::string invalidDataReason(const InvalidDataError& error) {
  const std::string_view message = error.what();
  constexpr std::string_view kCells = "because: \n";
  const std::size_t at = message.rfind(kCells);
  if (at == std::string_view::npos) return "The values cannot be stored";
  std::string reason;
  std::string_view rest = message.substr(at + kCells.size());
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (constexpr std::string_view kBullet = "\u2022 "; line.starts_with(kBullet)) line.remove_prefix(kBullet.size());
    if (line.empty()) continue;
    if (!reason.empty()) reason += "; ";
    reason += line;
  }
  return reason;
}

// Why the call failed, when the caller can act on it: it caused it (an argument that does not read, a value the
// table refuses, a write the repository refuses), or the disk is full (the write stored nothing, and may succeed
// once there is room); none for any other failure, which is answered generically. Any other DatabaseError stays
// ours even when a caller's value set it off: its message may name the file or quote the statement.
std::optional<std::string> refusalReason(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const McpToolRefusal& refused) {
    return refused.what();
  } catch (const std::invalid_argument& refused) {
    return refused.what();
  } catch (const TodoRepositoryError& refused) {
    return refused.what();
  } catch (const InvalidDataError& refused) {
    return invalidDataReason(refused);
  } catch (const DatabaseError& failed) {
    if (failed.isDiskFull()) return "the disk is full";
    return std::nullopt;
  } catch (...) {
    return std::nullopt;
  }
}

// A failure the caller caused as a refusal that tells it why; any other failure as it is.
std::exception_ptr asRefusal(std::exception_ptr error) {
  const std::optional<std::string> reason = refusalReason(error);
  return reason ? std::make_exception_ptr(McpToolRefusal(*reason)) : error;
}

// What a tool body answers, with each failure the caller caused, whether thrown at once or failing the
// future, turned into a refusal.
template <class Body>
QFuture<McpToolResult> refusingBadInput(Body&& body) {
  QFuture<McpToolResult> running;
  try {
    running = body();
  } catch (...) {
    return failedFuture<McpToolResult>(asRefusal(std::current_exception()));
  }
  // A handler without a parameter runs inside the catch block of the failure, so the failure is current.
  return running.onFailed([]() -> McpToolResult { std::rethrow_exception(asRefusal(std::current_exception())); });
}

// Reads or checks item `index` of create_tasks; a refusal names the item.
template <class Step>
auto forItem(std::size_t index, Step&& step) {
  try {
    return step();
  } catch (...) {
    const std::optional<std::string> reason = refusalReason(std::current_exception());
    if (!reason) throw;
    throw McpToolRefusal("tasks[" + std::to_string(index) + "]: " + *reason);
  }
}

}  // namespace

PathwiseMcpTaskTools::PathwiseMcpTaskTools(TodoRepository& todoRepository, ProjectRepository& projectRepository)
    : todoRepository_(todoRepository), projectRepository_(projectRepository) {}

void PathwiseMcpTaskTools::writeTask(JsonWriter& out, const Todo& todo) {
  out.beginObject().key("id").integer(todo.id).key("title").string(todo.title).key("description");
  if (todo.description) {
    out.string(*todo.description);
  } else {
    out.null();
  }
  out.key("priority").string(todoPriorityName(todo.priority)).key("is_urgent").boolean(todo.isUrgent);
  out.key("status_id");
  if (todo.statusId) {
    out.integer(*todo.statusId);
  } else {
    out.null();
  }
  out.key("project_id");
  if (todo.projectId) {
    out.integer(*todo.projectId);
  } else {
    out.null();
  }
  out.key("started_at").string(McpDateTime::localText(todo.startedAt));
  out.key("completed_at").string(McpDateTime::localText(todo.completedAt));
  out.endObject();
}

std::string PathwiseMcpTaskTools::taskJson(const Todo& todo) {
  JsonWriter out(256);
  writeTask(out, todo);
  return out.take();
}

QFuture<McpToolResult> PathwiseMcpTaskTools::listProjects(const json&) {
  return refusingBadInput([&] {
    return projectRepository_.getAllProjects().then(
        [](const std::vector<Project>& projects) { return idsAndNames(projects); });
  });
}

QFuture<McpToolResult> PathwiseMcpTaskTools::createProject(const json& arguments) {
  return refusingBadInput([&] {
    const QString name = text(arguments, "name").value_or(QString());
    return projectRepository_.createProject(name).then([](const Project& project) {
      JsonWriter out(64);
      out.beginObject().key("id").integer(project.id).key("name").string(project.name).endObject();
      return McpToolResult::okText(out.take());
    });
  });
}

QFuture<McpToolResult> PathwiseMcpTaskTools::listStatuses(const json& arguments) {
  return refusingBadInput([&] {
    return todoRepository_.getTodoStatuses(requiredInteger(arguments, "project_id"))
        .then([](const std::vector<TodoStatusData>& statuses) { return idsAndNames(statuses); });
  });
}

QFuture<McpToolResult> PathwiseMcpTaskTools::createStatus(const json& arguments) {
  return refusingBadInput([&] {
    const std::int64_t projectId = requiredInteger(arguments, "project_id");
    const QString name = text(arguments, "name").value_or(QString());
    const std::int64_t color = integer(arguments, "color").value_or(kDefaultStatusColor);
    // Stored as a 32-bit ARGB value: anything wider would come back as another colour.
    if (color < 0 || color > kMaxColor) throw std::invalid_argument("color must be a 32-bit 0xAARRGGBB value");
    return todoRepository_.addTodoStatus(color, name, projectId).then([] { return McpToolResult::ok("created"); });
  });
}

QByteArray PathwiseMcpTaskTools::keptListTasks(const json& arguments) {
  try {
    const ListFilter list = ListFilter::read(arguments);
    const auto answer = listAnswers_->find(todoRepository_.tasksVersion(*list.filter.projectId), list.key);
    return answer ? answer->afterId : QByteArray();
  } catch (const std::exception&) {
    return {};  // the body answers what does not read
  }
}

QFuture<McpToolResult> PathwiseMcpTaskTools::listTasks(const json& arguments) {
  return refusingBadInput([&] {
    ListFilter list = ListFilter::read(arguments);
    const GetAllTodosParams& filter = list.filter;
    // Agents poll: while no task of the project has been written since, the same list is answered as it was
    // last time.
    const std::uint64_t version = todoRepository_.tasksVersion(*filter.projectId);
    std::string key = std::move(list.key);
    if (auto answer = listAnswers_->find(version, key)) return readyFuture(std::move(*answer));
    auto write = [answers = listAnswers_, version, key = std::move(key)](const std::vector<Todo>& todos) {
      // About 220 bytes a task; one allocation for the whole list.
      JsonWriter out(todos.size() * 256 + 2);
      out.beginArray();
      for (const Todo& todo : todos) writeTask(out, todo);
      out.endArray();
      McpToolResult result = McpToolResult::okText(out.take());
      answers->store(version, key, result);
      return result;
    };
    QFuture<std::vector<Todo>> read = todoRepository_.getAllTodos(filter);
    // A search is written on the reader that found it, the bytes of the response included: one thread less to
    // wake for the few tasks a search mostly finds. A whole list is written on a pool thread: a thousand tasks
    // take longer to write than the request took to arrive, and the database worker, which read them, goes on
    // meanwhile. Either way the answer finds its way back to the connection's thread by itself.
    if (!filter.search.isEmpty()) return read.then(std::move(write));
    return read.then(QtFuture::Launch::Async, std::move(write));
  });
}

QFuture<McpToolResult> PathwiseMcpTaskTools::getTask(const json& arguments) {
  return refusingBadInput([&] {
    return todoRepository_.getSingleTodo(requiredInteger(arguments, "id")).then([](const std::optional<Todo>& todo) {
      return todo ? McpToolResult::okText(taskJson(*todo)) : PathwiseMcpTools::taskNotFound();
    });
  });
}

QFuture<McpToolResult> PathwiseMcpTaskTools::createTask(const json& arguments) {
  return refusingBadInput([&] {
    const std::int64_t projectId = requiredInteger(arguments, "project_id");
    NewTask task = NewTask::read(arguments);
    return todoRepository_.getTodoStatuses(projectId)
        .then(&context_,
              [this, projectId, task = std::move(task)](const std::vector<TodoStatusData>& statuses) {
                return todoRepository_.createTodo(task.params(projectId, statuses));
              })
        .unwrap()
        .then([](const Todo& todo) { return McpToolResult::okText(taskJson(todo)); });
  });
}

QFuture<McpToolResult> PathwiseMcpTaskTools::createTasks(const json& arguments) {
  return refusingBadInput([&] {
    const std::int64_t projectId = requiredInteger(arguments, "project_id");
    const json* items = member(arguments, "tasks");
    if (!items || !items->is_array()) throw std::invalid_argument("tasks is required");
    // Every item is read and checked before anything is written, and all are written in one transaction: a
    // refused call has stored nothing, so an agent may correct it and send it again as it stands.
    std::vector<NewTask> tasks;
    tasks.reserve(items->size());
    for (const json& item : *items) {
      tasks.push_back(forItem(tasks.size(), [&item] { return NewTask::read(item); }));
    }
    return todoRepository_.getTodoStatuses(projectId)
        .then(&context_,
              [this, projectId, tasks = std::move(tasks)](const std::vector<TodoStatusData>& statuses) {
                std::vector<CreateTodoParams> batch;
                batch.reserve(tasks.size());
                for (const NewTask& task : tasks) {
                  batch.push_back(forItem(batch.size(), [&] {
                    CreateTodoParams params = task.params(projectId, statuses);
                    params.validate();
                    return params;
                  }));
                }
                return todoRepository_.createTodos(batch);
              })
        .unwrap()
        .then([](const std::vector<Todo>& created) {
          JsonWriter out(created.size() * 8 + 16);
          out.beginObject().key("created").beginArray();
          for (const Todo& todo : created) out.integer(todo.id);
          out.endArray().endObject();
          return McpToolResult::okText(out.take());
        });
  });
}

QFuture<McpToolResult> PathwiseMcpTaskTools::updateTask(const json& arguments) {
  return refusingBadInput([&] { return _updateTask(arguments); });
}

QFuture<McpToolResult> PathwiseMcpTaskTools::_updateTask(const json& arguments) {
  const std::int64_t id = requiredInteger(arguments, "id");
  return todoRepository_.getSingleTodo(id)
      .then(&context_,
            [this, id, arguments](const std::optional<Todo>& stored) -> QFuture<void> {
              // A missing task is answered before anything else is read or written.
              if (!stored) throw TaskMissing();
              const Todo todo = *stored;
              auto fields = std::make_shared<const TaskFields>(TaskFields::read(arguments));
              // A status given by name is looked up among the statuses of the task's own project.
              const bool byName = !fields->statusId && fields->status;
              if (byName && !todo.projectId) {
                throw std::invalid_argument("The task belongs to no project, so it has no status by name");
              }
              QFuture<std::vector<TodoStatusData>> projectStatuses =
                  byName ? todoRepository_.getTodoStatuses(*todo.projectId)
                         : readyFuture(std::vector<TodoStatusData>());
              return projectStatuses
                  .then(&context_,
                        [this, todo, fields, byName](const std::vector<TodoStatusData>& statuses) {
                          UpdateTodoParams::Changes changes;
                          changes.title = fields->title;
                          changes.description = fields->description;
                          changes.priority = fields->priority;
                          changes.isUrgent = fields->isUrgent;
                          // A name that matches no status keeps the task's status.
                          changes.statusId = byName ? statusNamed(statuses, *fields->status) : fields->statusId;
                          const QDateTime start = fields->startedAt.value_or(todo.startedAt);
                          changes.startedAt = fields->startedAt;
                          // Without a new end the stored one stays, also when the start moves.
                          if (fields->completedAt || fields->duration) changes.completedAt = fields->endFrom(start);
                          // Without a new lead the stored one stays, so the reminder moves with the start.
                          if (fields->remindAt || fields->remindMinutesBefore) {
                            changes.notifyBefore = fields->leadFrom(start);
                          }
                          const UpdateTodoParams params = UpdateTodoParams::fromTodo(todo).copyWith(changes, {});
                          // Only the fields given are written, over the task as stored when the write runs: a
                          // change the user saved since the task was read stays.
                          TodoFields written = TodoField::relations;
                          written.setFlag(TodoField::title, changes.title.has_value());
                          written.setFlag(TodoField::description, changes.description.has_value());
                          written.setFlag(TodoField::startedAt, changes.startedAt.has_value());
                          written.setFlag(TodoField::completedAt, changes.completedAt.has_value());
                          written.setFlag(TodoField::reminder, changes.notifyBefore.has_value());
                          written.setFlag(TodoField::priority, changes.priority.has_value());
                          written.setFlag(TodoField::isUrgent, changes.isUrgent.has_value());
                          written.setFlag(TodoField::status, changes.statusId.has_value());
                          // The relations are replaced by the given list, or kept when none is given.
                          QFuture<std::vector<std::int64_t>> related =
                              fields->relatedTaskIds ? readyFuture(*fields->relatedTaskIds) : relatedIds(todo.id);
                          return related
                              .then(&context_,
                                    [this, params, written](const std::vector<std::int64_t>& ids) {
                                      UpdateTodoParams write = params;
                                      // Each related id once: a task related both ways is listed as child and
                                      // as parent, and the same id twice would make the write fail.
                                      write.relatedTodoIds = distinctIds(ids);
                                      return todoRepository_.updateTodoFields(write, written);
                                    })
                              .unwrap();
                        })
                  .unwrap();
            })
      .unwrap()
      .then(&context_, [this, id] { return todoRepository_.getSingleTodo(id); })
      .unwrap()
      .then([](const std::optional<Todo>& updated) {
        return updated ? McpToolResult::okText(taskJson(*updated)) : PathwiseMcpTools::taskNotFound();
      })
      .onFailed([](const TaskMissing&) { return PathwiseMcpTools::taskNotFound(); });
}

QFuture<std::vector<std::int64_t>> PathwiseMcpTaskTools::relatedIds(std::int64_t id) {
  return todoRepository_.getRelatedByTodo(id).then([](const std::vector<Todo>& tasks) {
    std::vector<std::int64_t> list;
    list.reserve(tasks.size());
    for (const Todo& task : tasks) list.push_back(task.id);
    return list;
  });
}

QFuture<McpToolResult> PathwiseMcpTaskTools::deleteTasks(const json& arguments) {
  return refusingBadInput([&] {
    // An id given twice is deleted once and counted once.
    const std::vector<std::int64_t> list = distinctIds(ids(arguments, "ids").value_or(std::vector<std::int64_t>()));
    const std::string answer = "deleted " + std::to_string(list.size());
    return todoRepository_.deleteTodosByIds(list).then([answer] { return McpToolResult::ok(answer); });
  });
}

}  // namespace vellora
