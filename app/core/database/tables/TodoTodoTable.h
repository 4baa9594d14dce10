#pragma once

// The todo_todo_table table: its columns and what the row codec needs of TodoTodoTableData. For the database layer and
// the repository implementations; other code includes the plain row, rows/TodoTodoTableData.h.

#include "core/database/RowCodec.h"
#include "core/database/rows/TodoTodoTableData.h"

namespace vellora {

namespace schema {
inline constexpr ColumnInfo kTodoTodoTableColumns[] = {
    {.name = "parent_id",
     .field = "parentId",
     .sqlType = "INTEGER",
     .constraint = "REFERENCES todos (id)",
     .requiredOnInsert = true},
    {.name = "child_id",
     .field = "childId",
     .sqlType = "INTEGER",
     .constraint = "REFERENCES todos (id)",
     .requiredOnInsert = true},
};
inline constexpr std::string_view kTodoTodoTableKey[] = {"parent_id", "child_id"};
}  // namespace schema

template <>
struct RowTraits<TodoTodoTableData> {
  using Companion = TodoTodoTableCompanion;
  static constexpr std::string_view rowName = "TodoTodoTableData";
  static constexpr std::string_view companionName = "TodoTodoTableCompanion";
  static constexpr TableInfo table{"todo_todo_table", schema::kTodoTodoTableColumns, schema::kTodoTodoTableKey, 3};
  static constexpr auto fields = std::tuple{&TodoTodoTableData::parentId, &TodoTodoTableData::childId};
  static constexpr auto cells = std::tuple{&TodoTodoTableCompanion::parentId, &TodoTodoTableCompanion::childId};
  static constexpr bool hasRowidCell = true;
};

using TodoTodoTable = Table<TodoTodoTableData>;

}  // namespace vellora
