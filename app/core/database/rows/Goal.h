#pragma once

#include "core/database/RowCodec.h"
#include "core/database/SchemaColumns.h"

namespace vellora {

// A goal: a group of related tasks of a project.
struct Goal {
  std::int64_t id = 0;
  std::optional<std::int64_t> projectId;
  std::optional<QString> title;  // empty: the goal is shown under its finish task's title
  QDateTime createdAt;

  friend bool operator==(const Goal&, const Goal&) = default;
};

// A partial goals row. No cell is required: an empty one inserts a goal without project or title.
struct GoalsCompanion {
  using Row = Goal;
  Cell<std::int64_t> id = {};
  Cell<std::int64_t> projectId = {};
  Cell<QString> title = {};
  Cell<QDateTime> createdAt = {};

  [[nodiscard]] static GoalsCompanion insert() { return {}; }
  friend bool operator==(const GoalsCompanion&, const GoalsCompanion&) = default;
};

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
