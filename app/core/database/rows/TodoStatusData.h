#pragma once

#include "core/database/RowCodec.h"
#include "core/database/SchemaColumns.h"

namespace vellora {

// A status of a project: one kanban column. A project's statuses in id order are its columns; the last one
// counts as done.
struct TodoStatusData {
  std::int64_t id = 0;
  QString name;
  std::int64_t color = 0;  // 32-bit ARGB, stored as a non-negative integer
  std::optional<std::int64_t> projectId;

  friend bool operator==(const TodoStatusData&, const TodoStatusData&) = default;
};

// A partial todo_status row.
struct TodoStatusCompanion {
  using Row = TodoStatusData;
  Cell<std::int64_t> id = {};
  Cell<QString> name = {};
  Cell<std::int64_t> color = {};
  Cell<std::int64_t> projectId = {};

  [[nodiscard]] static TodoStatusCompanion insert(QString name) {
    TodoStatusCompanion row;
    row.name = std::move(name);
    return row;
  }
  friend bool operator==(const TodoStatusCompanion&, const TodoStatusCompanion&) = default;
};

namespace schema {
inline constexpr ColumnInfo kTodoStatusColumns[] = {
    kIdColumn,
    {.name = "name", .field = "name", .sqlType = "TEXT", .requiredOnInsert = true, .minLength = 1, .maxLength = 100},
    {.name = "color", .field = "color", .sqlType = "INTEGER", .defaultSql = "0"},
    kOptionalProjectIdColumn,
};
}  // namespace schema

template <>
struct RowTraits<TodoStatusData> {
  using Companion = TodoStatusCompanion;
  static constexpr std::string_view rowName = "TodoStatusData";
  static constexpr std::string_view companionName = "TodoStatusCompanion";
  static constexpr TableInfo table{"todo_status", schema::kTodoStatusColumns, {}, 1};
  static constexpr auto fields =
      std::tuple{&TodoStatusData::id, &TodoStatusData::name, &TodoStatusData::color, &TodoStatusData::projectId};
  static constexpr auto cells = std::tuple{&TodoStatusCompanion::id, &TodoStatusCompanion::name,
                                           &TodoStatusCompanion::color, &TodoStatusCompanion::projectId};
  static constexpr bool hasRowidCell = false;
};

// The table class keeps the schema's singular name.
using TodoStatus = Table<TodoStatusData>;

}  // namespace vellora
