#pragma once

// The todos table: its columns and what the row codec needs of Todo. For the database layer and the
// repository implementations; other code includes the plain row, rows/Todo.h.

#include "core/database/RowCodec.h"
#include "core/database/SchemaColumns.h"
#include "core/database/rows/Todo.h"

namespace vellora {

namespace schema {
// A default is written as SQL text, so the word low carries its own quotes while 0 does not. An
// insert may leave out priority, is_urgent and position, but must give the title and both the
// start and completion times. The CHECK limits is_urgent, an integer column, to 0 and 1.
inline constexpr ColumnInfo kTodosColumns[] = {
    kIdColumn,
    {.name = "title",
     .field = "title",
     .sqlType = "TEXT",
     .requiredOnInsert = true,
     .minLength = 1,
     .maxLength = kMaxTodoTitleLength},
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
  // Position matters: the fourth entry is startedAt, matching started_at in the columns. The tuple
  // deduces its types, so it would accept swapped entries without complaint.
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
