#pragma once

#include <cstdint>
#include <iosfwd>

#include "core/database/Cell.h"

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

// The text forms for diagnostics and test failures; written by the row codec.
std::ostream& operator<<(std::ostream& out, const TodoTodoTableData& row);
std::ostream& operator<<(std::ostream& out, const TodoTodoTableCompanion& row);

}  // namespace vellora
