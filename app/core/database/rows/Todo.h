#pragma once

#include "core/database/RowCodec.h"
#include "core/database/SchemaColumns.h"

namespace vellora {

// A task. `completedAt` is the planned end of its time span, not a completion mark. A Todo may also be built
// without a stored row, for a task that is only proposed.
struct Todo {
  std::int64_t id = 0;
  QString title;
  std::optional<QString> description;
  QDateTime startedAt;
  QDateTime completedAt;
  QDateTime createdAt;
  std::optional<QDateTime> updatedAt;  // set only by rescheduling
  std::optional<QDateTime> deletedAt;  // never written
  std::optional<QDateTime> notificationAt;
  TodoPriority priority = TodoPriority::low;
  bool isUrgent = false;
  std::int64_t position = 0;  // order within a board column
  std::optional<std::int64_t> statusId;
  std::optional<std::int64_t> projectId;

  friend bool operator==(const Todo&, const Todo&) = default;
};

// A partial todos row.
struct TodosCompanion {
  using Row = Todo;
  Cell<std::int64_t> id = {};
  Cell<QString> title = {};
  Cell<QString> description = {};
  Cell<QDateTime> startedAt = {};
  Cell<QDateTime> completedAt = {};
  Cell<QDateTime> createdAt = {};
  Cell<QDateTime> updatedAt = {};
  Cell<QDateTime> deletedAt = {};
  Cell<QDateTime> notificationAt = {};
  Cell<TodoPriority> priority = {};
  Cell<bool> isUrgent = {};
  Cell<std::int64_t> position = {};
  Cell<std::int64_t> statusId = {};
  Cell<std::int64_t> projectId = {};

  [[nodiscard]] static TodosCompanion insert(QString title, QDateTime startedAt, QDateTime completedAt) {
    TodosCompanion row;
    row.title = std::move(title);
    row.startedAt = std::move(startedAt);
    row.completedAt = std::move(completedAt);
    return row;
  }
  friend bool operator==(const TodosCompanion&, const TodosCompanion&) = default;
};

// The longest task description, in UTF-16 code units; a longer one is refused like a title over 255.
inline constexpr int kMaxTodoDescriptionLength = 65536;

namespace schema {
inline constexpr ColumnInfo kTodosColumns[] = {
    kIdColumn,
    {.name = "title", .field = "title", .sqlType = "TEXT", .requiredOnInsert = true, .minLength = 1, .maxLength = 255},
    // Long enough for any note a person writes; the bound keeps one task's search match cheap.
    {.name = "description",
     .field = "description",
     .sqlType = "TEXT",
     .nullable = true,
     .maxLength = kMaxTodoDescriptionLength},
    {.name = "started_at", .field = "startedAt", .sqlType = "INTEGER", .requiredOnInsert = true},
    {.name = "completed_at", .field = "completedAt", .sqlType = "INTEGER", .requiredOnInsert = true},
    kCreatedAtColumn,
    {.name = "updated_at", .field = "updatedAt", .sqlType = "INTEGER", .nullable = true},
    {.name = "deleted_at", .field = "deletedAt", .sqlType = "INTEGER", .nullable = true},
    {.name = "notification_at", .field = "notificationAt", .sqlType = "INTEGER", .nullable = true},
    {.name = "priority", .field = "priority", .sqlType = "TEXT", .defaultSql = "'low'"},
    {.name = "is_urgent",
     .field = "isUrgent",
     .sqlType = "INTEGER",
     .defaultSql = "0",
     .constraint = "CHECK (\"is_urgent\" IN (0, 1))"},
    {.name = "position", .field = "position", .sqlType = "INTEGER", .defaultSql = "0"},
    {.name = "status_id",
     .field = "statusId",
     .sqlType = "INTEGER",
     .nullable = true,
     .constraint = "REFERENCES todo_status (id)"},
    kOptionalProjectIdColumn,
};
}  // namespace schema

template <>
struct RowTraits<Todo> {
  using Companion = TodosCompanion;
  static constexpr std::string_view rowName = "Todo";
  static constexpr std::string_view companionName = "TodosCompanion";
  static constexpr TableInfo table{"todos", schema::kTodosColumns, {}, 2};
  static constexpr auto fields =
      std::tuple{&Todo::id,        &Todo::title,     &Todo::description, &Todo::startedAt,      &Todo::completedAt,
                 &Todo::createdAt, &Todo::updatedAt, &Todo::deletedAt,   &Todo::notificationAt, &Todo::priority,
                 &Todo::isUrgent,  &Todo::position,  &Todo::statusId,    &Todo::projectId};
  static constexpr auto cells =
      std::tuple{&TodosCompanion::id,        &TodosCompanion::title,       &TodosCompanion::description,
                 &TodosCompanion::startedAt, &TodosCompanion::completedAt, &TodosCompanion::createdAt,
                 &TodosCompanion::updatedAt, &TodosCompanion::deletedAt,   &TodosCompanion::notificationAt,
                 &TodosCompanion::priority,  &TodosCompanion::isUrgent,    &TodosCompanion::position,
                 &TodosCompanion::statusId,  &TodosCompanion::projectId};
  static constexpr bool hasRowidCell = false;
};

using Todos = Table<Todo>;

}  // namespace vellora
