/*
 * Assembles the ten task tools as data: each joins a wire name, a description, an input schema and
 * optional annotations to the handler member that does the work. Small helpers make the schema
 * fragments, and the shared task properties are built once and copied into the create and update
 * schemas. A call goes straight to the handler with its arguments untouched, since nothing here
 * checks them against the schema. Because the JSON type keeps insertion order, the order of the
 * statements is the order on the wire.
 */
#include "features/mcp/tools/PathwiseMcpTools.h"

namespace vellora {

namespace {

using json = nlohmann::ordered_json;

// The doubled braces matter: a list whose elements are pairs starting with a string becomes an
// object, so typed("integer") gives {"type": "integer"}.
json typed(const char* type) { return {{"type", type}}; }

// A string property with a description; the description goes first on the wire.
json describedString(const char* description) { return {{"description", description}, {"type", "string"}}; }

json integerArray() { return {{"type", "array"}, {"items", typed("integer")}}; }

// A null `properties` becomes an empty object and an empty `required` is left out, so
// objectSchema(nullptr, {}) gives {"type": "object", "properties": {}} rather than a null member.
json objectSchema(json properties, const std::vector<const char*>& required) {
  json schema;
  schema["type"] = "object";
  schema["properties"] = properties.is_null() ? json::object() : std::move(properties);
  if (!required.empty()) {
    json names = json::array();
    for (const char* name : required) names.push_back(name);
    schema["required"] = std::move(names);
  }
  return schema;
}

// Puts the id property first and copies the shared fields after it, so changing the result leaves
// taskFields() as it was. The loop may hold on to items() because taskFields() returns a reference
// to a static.
json withTaskFields(const char* leadingName) {
  json properties;
  properties[leadingName] = typed("integer");
  for (const auto& [name, schema] : PathwiseMcpTools::taskFields().items()) properties[name] = schema;
  return properties;
}

// The flags are positional: reordering the members of McpToolAnnotations would silently change
// what these two say. They differ in the first flag only.
constexpr McpToolAnnotations kReadOnly{true, true, false, true};
constexpr McpToolAnnotations kDestructive{false, true, false, true};

// Agents read this text as it stands. The defaults it promises are not applied here but are left
// to the createTask body, so the two have to change together.
const char* const kCreateTaskDescription =
    "Create a task and return it. Dates are ISO 8601.\n"
    "- title: the action itself, short, with no dates or times in it.\n"
    "- description: optional details, otherwise empty.\n"
    "- priority: \"high\" only when the request says it is important; otherwise \"low\".\n"
    "- urgent: true only when the request says urgent.\n"
    "- start: defaults to now. End: defaults to one hour after the start; a stated end time wins over a stated "
    "duration.\n"
    "- status: the named column when one is given, otherwise the project's first column.\n"
    "- reminder: minutes before the start, or a clock time on the task's day; \"remind me\" with no time means at "
    "the start.\n"
    "- related tasks: steps of one plan (a schedule, a routine) are linked to each other in order.";

using Body = QFuture<McpToolResult> (McpTaskToolHandlers::*)(const json&);

// `annotations` may be empty, as for the creating and updating tools. `keptAnswer` stays empty
// unless the caller passes one.
std::shared_ptr<const McpTool> tool(const std::shared_ptr<McpTaskToolHandlers>& handlers, const char* name,
                                    const char* description, json inputSchema,
                                    std::optional<McpToolAnnotations> annotations, Body body,
                                    McpKeptAnswer keptAnswer = {}) {
  auto made = std::make_shared<McpTool>();
  made->name = name;
  made->description = description;
  made->inputSchema = std::move(inputSchema);
  made->annotations = annotations;
  // The lambda holds its own share of the handlers, so they live as long as a tool does. Calling
  // through the base class's member pointer still reaches the override.
  made->handler = [handlers, body](const json& arguments) { return ((*handlers).*body)(arguments); };
  made->keptAnswer = std::move(keptAnswer);
  return made;
}

}  // namespace

// Built at the first call and shared from then on; the initialization of a function's static is
// thread-safe. A field added here appears in create_task, create_tasks and update_task alike.
const json& PathwiseMcpTools::taskFields() {
  static const json fields = [] {
    json f;
    f["title"] = typed("string");
    f["description"] = typed("string");
    f["priority"] = {{"type", "string"}, {"enum", {"low", "medium", "high"}}};
    f["status_id"] = typed("integer");
    f["is_urgent"] = typed("boolean");
    f["status"] = describedString("Status (column) name, instead of status_id");
    f["started_at"] = typed("string");
    f["completed_at"] = typed("string");
    f["duration_minutes"] = typed("integer");
    f["remind_minutes_before"] = typed("integer");
    f["remind_at"] = describedString("ISO 8601 clock time");
    f["related_task_ids"] = integerArray();
    return f;
  }();
  return fields;
}

McpToolResult PathwiseMcpTools::taskNotFound() { return McpToolResult::error("Task not found"); }

std::vector<std::shared_ptr<const McpTool>> PathwiseMcpTools::build(std::shared_ptr<McpTaskToolHandlers> handlers) {
  // The array schema asks for at least one item, and each item needs only a title: the project is
  // given once, beside the array.
  json tasks;
  tasks["type"] = "array";
  tasks["items"] = objectSchema(taskFields(), {"title"});
  tasks["minItems"] = 1;
  json ids = integerArray();
  ids["minItems"] = 1;

  // The order of this list is the order of the tools. Only list_tasks gets a kept-answer function,
  // which also holds a share of the handlers.
  return {
      tool(handlers, "list_projects", "List all projects with their ids.", objectSchema(nullptr, {}), kReadOnly,
           &McpTaskToolHandlers::listProjects),
      tool(handlers, "create_project", "Create a project and return it with its id.",
           objectSchema({{"name", typed("string")}}, {"name"}), std::nullopt, &McpTaskToolHandlers::createProject),
      tool(handlers, "list_statuses", "List kanban statuses (columns) of a project.",
           objectSchema({{"project_id", typed("integer")}}, {"project_id"}), kReadOnly,
           &McpTaskToolHandlers::listStatuses),
      tool(handlers, "create_status", "Add a kanban status (column) to a project. Color is 0xAARRGGBB.",
           objectSchema({{"project_id", typed("integer")}, {"name", typed("string")}, {"color", typed("integer")}},
                        {"project_id", "name"}),
           std::nullopt, &McpTaskToolHandlers::createStatus),
      tool(handlers, "list_tasks", "List tasks of a project, optionally filtered.",
           objectSchema({{"project_id", typed("integer")},
                         {"search", describedString("Substring match on title or description")},
                         {"status_id", typed("integer")},
                         {"is_urgent", typed("boolean")}},
                        {"project_id"}),
           kReadOnly, &McpTaskToolHandlers::listTasks,
           [handlers](const json& arguments) { return handlers->keptListTasks(arguments); }),
      tool(handlers, "get_task", "Get one task by id.", objectSchema({{"id", typed("integer")}}, {"id"}), kReadOnly,
           &McpTaskToolHandlers::getTask),
      tool(handlers, "create_task", kCreateTaskDescription,
           objectSchema(withTaskFields("project_id"), {"project_id", "title"}), std::nullopt,
           &McpTaskToolHandlers::createTask),
      tool(handlers, "create_tasks",
           "Create several tasks in one project at once and return their ids. Each item takes the same fields as "
           "create_task.",
           objectSchema({{"project_id", typed("integer")}, {"tasks", std::move(tasks)}}, {"project_id", "tasks"}),
           std::nullopt, &McpTaskToolHandlers::createTasks),
      tool(handlers, "update_task",
           "Update fields of a task and return it. Omitted fields keep their value; status may be given by name.",
           objectSchema(withTaskFields("id"), {"id"}), std::nullopt, &McpTaskToolHandlers::updateTask),
      tool(handlers, "delete_tasks", "Delete tasks by id.", objectSchema({{"ids", std::move(ids)}}, {"ids"}),
           kDestructive, &McpTaskToolHandlers::deleteTasks),
  };
}

}  // namespace vellora
