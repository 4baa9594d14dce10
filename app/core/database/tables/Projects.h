#pragma once

// The projects table: its columns and what the row codec needs of Project. For the database layer and the
// repository implementations; other code includes the plain row, rows/Project.h.

#include "core/database/RowCodec.h"
#include "core/database/SchemaColumns.h"
#include "core/database/rows/Project.h"

namespace vellora {

namespace schema {
inline constexpr ColumnInfo kProjectsColumns[] = {
    kIdColumn,
    {.name = "name",
     .field = "name",
     .sqlType = "TEXT",
     .requiredOnInsert = true,
     .minLength = 1,
     .maxLength = kMaxProjectNameLength},
    kCreatedAtColumn,
};
}  // namespace schema

template <>
struct RowTraits<Project> {
  using Companion = ProjectsCompanion;
  static constexpr std::string_view rowName = "Project";
  static constexpr std::string_view companionName = "ProjectsCompanion";
  static constexpr TableInfo table{"projects", schema::kProjectsColumns, {}, 0};
  static constexpr auto fields = std::tuple{&Project::id, &Project::name, &Project::createdAt};
  static constexpr auto cells =
      std::tuple{&ProjectsCompanion::id, &ProjectsCompanion::name, &ProjectsCompanion::createdAt};
  static constexpr bool hasRowidCell = false;
};

using Projects = Table<Project>;

}  // namespace vellora
