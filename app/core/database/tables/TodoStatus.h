#pragma once

// The todo_status table: its columns and what the row codec needs of TodoStatusData. For the database layer and the
// repository implementations; other code includes the plain row, rows/TodoStatusData.h.

#include "core/database/RowCodec.h"
#include "core/database/SchemaColumns.h"
#include "core/database/rows/TodoStatusData.h"

namespace vellora {

namespace schema {
inline constexpr ColumnInfo kTodoStatusColumns[] = {
    kIdColumn,
    {.name = "name",
     .field = "name",
     .sqlType = "TEXT",
     .requiredOnInsert = true,
     .minLength = 1,
     .maxLength = kMaxStatusNameLength},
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
