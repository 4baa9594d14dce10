#include "core/database/SchemaShapes.h"

#include <array>

#include "core/database/DatabaseError.h"

namespace vellora {

namespace {

constexpr ShapeColumn kId{"id", "INTEGER", "NOT NULL PRIMARY KEY AUTOINCREMENT"};
constexpr ShapeColumn kName{"name", "TEXT", "NOT NULL"};
constexpr ShapeColumn kColor{"color", "INTEGER", "NOT NULL DEFAULT 0"};
constexpr ShapeColumn kTaskTitle{"title", "TEXT", "NOT NULL"};
constexpr ShapeColumn kDescription{"description", "TEXT", "NULL"};
constexpr ShapeColumn kStartedAt{"started_at", "INTEGER", "NOT NULL"};
constexpr ShapeColumn kCompletedAt{"completed_at", "INTEGER", "NOT NULL"};
constexpr ShapeColumn kCreatedAt{"created_at", "INTEGER",
                                 "NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))"};
constexpr ShapeColumn kUpdatedAt{"updated_at", "INTEGER", "NULL"};
constexpr ShapeColumn kDeletedAt{"deleted_at", "INTEGER", "NULL"};
constexpr ShapeColumn kNotificationAt{"notification_at", "INTEGER", "NULL"};
constexpr ShapeColumn kPriority{"priority", "TEXT", "NOT NULL DEFAULT 'low'"};
constexpr ShapeColumn kIsUrgent{"is_urgent", "INTEGER", "NOT NULL DEFAULT 0 CHECK (is_urgent IN (0, 1))"};
constexpr ShapeColumn kStatusId{"status_id", "INTEGER", "NULL REFERENCES todo_status(id)"};
constexpr ShapeColumn kParentId{"parent_id", "INTEGER", "NOT NULL REFERENCES todos(id)"};
constexpr ShapeColumn kChildId{"child_id", "INTEGER", "NOT NULL REFERENCES todos(id)"};
constexpr ShapeColumn kOptionalProjectId{"project_id", "INTEGER", "NULL REFERENCES projects(id)"};
constexpr ShapeColumn kPosition{"position", "INTEGER", "NOT NULL DEFAULT 0"};
constexpr ShapeColumn kRequiredProjectId{"project_id", "INTEGER", "NOT NULL REFERENCES projects(id)"};
constexpr ShapeColumn kIsUser{"is_user", "INTEGER", "NOT NULL CHECK (is_user IN (0, 1))"};
constexpr ShapeColumn kContent{"content", "TEXT", "NOT NULL"};
constexpr ShapeColumn kChatTitle{"title", "TEXT", "NOT NULL DEFAULT ''"};
constexpr ShapeColumn kChatId{"chat_id", "INTEGER", "NOT NULL REFERENCES chats(id)"};
constexpr ShapeColumn kTasks{"tasks", "TEXT", "NULL"};
constexpr ShapeColumn kGoalTitle{"title", "TEXT", "NULL"};
constexpr ShapeColumn kGoalId{"goal_id", "INTEGER", "NOT NULL REFERENCES goals(id)"};
constexpr ShapeColumn kTodoId{"todo_id", "INTEGER", "NOT NULL REFERENCES todos(id)"};

// Each shape is named after the version that introduced it.
constexpr ShapeColumn kTodoStatusV2Columns[] = {kId, kName, kColor};
constexpr ShapeColumn kTodosV2Columns[] = {kId,        kTaskTitle, kDescription, kStartedAt,      kCompletedAt,
                                           kCreatedAt, kUpdatedAt, kDeletedAt,   kNotificationAt, kPriority,
                                           kIsUrgent,  kStatusId};
constexpr ShapeColumn kTodoTodoTableV2Columns[] = {kParentId, kChildId};
constexpr ShapeColumn kProjectsV3Columns[] = {kId, kName, kCreatedAt};
constexpr ShapeColumn kTodosV3Columns[] = {kId,        kTaskTitle, kDescription,      kStartedAt,      kCompletedAt,
                                           kCreatedAt, kUpdatedAt, kDeletedAt,        kNotificationAt, kPriority,
                                           kIsUrgent,  kStatusId,  kOptionalProjectId};
constexpr ShapeColumn kTodoStatusV4Columns[] = {kId, kName, kColor, kOptionalProjectId};
constexpr ShapeColumn kTodosV5Columns[] = {kId,        kTaskTitle, kDescription, kStartedAt,        kCompletedAt,
                                           kCreatedAt, kUpdatedAt, kDeletedAt,   kNotificationAt,   kPriority,
                                           kIsUrgent,  kPosition,  kStatusId,    kOptionalProjectId};
constexpr ShapeColumn kChatMessagesV6Columns[] = {kId, kRequiredProjectId, kIsUser, kContent, kCreatedAt};
constexpr ShapeColumn kChatsV7Columns[] = {kId, kRequiredProjectId, kChatTitle, kCreatedAt};
constexpr ShapeColumn kChatMessagesV7Columns[] = {kId, kChatId, kIsUser, kContent, kCreatedAt};
constexpr ShapeColumn kChatMessagesV8Columns[] = {kId, kChatId, kIsUser, kContent, kTasks, kCreatedAt};
constexpr ShapeColumn kGoalsV9Columns[] = {kId, kOptionalProjectId, kGoalTitle, kCreatedAt};
constexpr ShapeColumn kGoalsTasksV9Columns[] = {kGoalId, kTodoId};

constexpr TableShape kTodoStatusV2{"todo_status", kTodoStatusV2Columns, {}};
constexpr TableShape kTodosV2{"todos", kTodosV2Columns, {}};
constexpr TableShape kTodoTodoTableV2{"todo_todo_table", kTodoTodoTableV2Columns, "PRIMARY KEY(parent_id, child_id)"};
constexpr TableShape kProjectsV3{"projects", kProjectsV3Columns, {}};
constexpr TableShape kTodosV3{"todos", kTodosV3Columns, {}};
constexpr TableShape kTodoStatusV4{"todo_status", kTodoStatusV4Columns, {}};
constexpr TableShape kTodosV5{"todos", kTodosV5Columns, {}};
constexpr TableShape kChatMessagesV6{"chat_messages", kChatMessagesV6Columns, {}};
constexpr TableShape kChatsV7{"chats", kChatsV7Columns, {}};
constexpr TableShape kChatMessagesV7{"chat_messages", kChatMessagesV7Columns, {}};
constexpr TableShape kChatMessagesV8{"chat_messages", kChatMessagesV8Columns, {}};
constexpr TableShape kGoalsV9{"goals", kGoalsV9Columns, {}};
constexpr TableShape kGoalsTasksV9{"goals_tasks", kGoalsTasksV9Columns, "PRIMARY KEY(goal_id, todo_id)"};

constexpr const TableShape* kVersion2[] = {&kTodoStatusV2, &kTodosV2, &kTodoTodoTableV2};
constexpr const TableShape* kVersion3[] = {&kTodoStatusV2, &kProjectsV3, &kTodosV3, &kTodoTodoTableV2};
constexpr const TableShape* kVersion4[] = {&kProjectsV3, &kTodoStatusV4, &kTodosV3, &kTodoTodoTableV2};
constexpr const TableShape* kVersion5[] = {&kProjectsV3, &kTodoStatusV4, &kTodosV5, &kTodoTodoTableV2};
constexpr const TableShape* kVersion6[] = {&kProjectsV3, &kTodoStatusV4, &kTodosV5, &kTodoTodoTableV2,
                                           &kChatMessagesV6};
constexpr const TableShape* kVersion7[] = {&kProjectsV3,      &kTodoStatusV4, &kTodosV5,
                                           &kTodoTodoTableV2, &kChatsV7,      &kChatMessagesV7};
constexpr const TableShape* kVersion8[] = {&kProjectsV3,      &kTodoStatusV4, &kTodosV5,
                                           &kTodoTodoTableV2, &kChatsV7,      &kChatMessagesV8};
constexpr const TableShape* kVersion9[] = {&kProjectsV3, &kTodoStatusV4,   &kTodosV5, &kTodoTodoTableV2,
                                           &kChatsV7,    &kChatMessagesV8, &kGoalsV9, &kGoalsTasksV9};

constexpr std::array<SchemaSnapshot, 8> kSnapshots = {{{2, kVersion2},
                                                       {3, kVersion3},
                                                       {4, kVersion4},
                                                       {5, kVersion5},
                                                       {6, kVersion6},
                                                       {7, kVersion7},
                                                       {8, kVersion8},
                                                       {9, kVersion9}}};

}  // namespace

std::string ShapeColumn::definition() const {
  std::string out = "\"" + std::string(name) + "\" " + std::string(type);
  if (!constraint.empty()) out += " " + std::string(constraint);
  return out;
}

const ShapeColumn& TableShape::column(std::string_view columnName) const {
  for (const ShapeColumn& c : columns) {
    if (c.name == columnName) return c;
  }
  throw DatabaseError("The table shape " + std::string(name) + " has no column " + std::string(columnName));
}

std::string TableShape::createStatement(std::string_view tableName) const {
  std::string out = "CREATE TABLE IF NOT EXISTS \"" + std::string(tableName.empty() ? name : tableName) + "\" (";
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) out += ", ";
    out += columns[i].definition();
  }
  if (!tableConstraint.empty()) out += ", " + std::string(tableConstraint);
  out += ");";
  return out;
}

const TableShape& SchemaSnapshot::table(std::string_view tableName) const {
  for (const TableShape* t : tables) {
    if (t->name == tableName) return *t;
  }
  throw DatabaseError("Schema version " + std::to_string(version) + " has no table " + std::string(tableName));
}

const SchemaSnapshot& SchemaSnapshot::of(int version) {
  for (const SchemaSnapshot& s : kSnapshots) {
    if (s.version == version) return s;
  }
  throw DatabaseError("No schema snapshot for version " + std::to_string(version));
}

}  // namespace vellora
