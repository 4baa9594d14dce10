#pragma once

// The goals table: its columns and what the row codec needs of Goal. For the database layer and the
// repository implementations; other code includes the plain row, rows/Goal.h.

#include "core/database/RowCodec.h"
#include "core/database/SchemaColumns.h"
#include "core/database/rows/Goal.h"

namespace vellora {

namespace schema {
inline constexpr ColumnInfo kGoalsColumns[] = {
    kIdColumn,
    kOptionalProjectIdColumn,
    {.name = "title", .field = "title", .sqlType = "TEXT", .nullable = true},
    kCreatedAtColumn,
};
}  // namespace schema

template <>
struct RowTraits<Goal> {
  using Companion = GoalsCompanion;
  static constexpr std::string_view rowName = "Goal";
  static constexpr std::string_view companionName = "GoalsCompanion";
  static constexpr TableInfo table{"goals", schema::kGoalsColumns, {}, 6};
  static constexpr auto fields = std::tuple{&Goal::id, &Goal::projectId, &Goal::title, &Goal::createdAt};
  static constexpr auto cells =
      std::tuple{&GoalsCompanion::id, &GoalsCompanion::projectId, &GoalsCompanion::title, &GoalsCompanion::createdAt};
  static constexpr bool hasRowidCell = false;
};

using Goals = Table<Goal>;

}  // namespace vellora
