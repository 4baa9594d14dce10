#pragma once

#include "core/database/RowCodec.h"

namespace vellora {

// A relation between two tasks. Which one is the parent depends on the write that stored it; readers of a
// task's relations take both directions.
struct TodoTodoTableData {
  std::int64_t parentId = 0;
  std::int64_t childId = 0;

  friend bool operator==(const TodoTodoTableData&, const TodoTodoTableData&) = default;
};

// A partial todo_todo_table row; `rowid` is SQLite's implicit row id and is never set by the application.
struct TodoTodoTableCompanion {
  using Row = TodoTodoTableData;
  Cell<std::int64_t> parentId = {};
  Cell<std::int64_t> childId = {};
  Cell<std::int64_t> rowid = {};

  [[nodiscard]] static TodoTodoTableCompanion insert(std::int64_t parentId, std::int64_t childId) {
    TodoTodoTableCompanion row;
    row.parentId = parentId;
    row.childId = childId;
    return row;
  }
  friend bool operator==(const TodoTodoTableCompanion&, const TodoTodoTableCompanion&) = default;
};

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
