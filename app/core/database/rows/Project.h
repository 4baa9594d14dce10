#pragma once

#include "core/database/RowCodec.h"
#include "core/database/SchemaColumns.h"

namespace vellora {

// A project: the scope of tasks, statuses, goals and chats.
struct Project {
  std::int64_t id = 0;
  QString name;
  QDateTime createdAt;

  friend bool operator==(const Project&, const Project&) = default;
};

// A partial projects row.
struct ProjectsCompanion {
  using Row = Project;
  Cell<std::int64_t> id = {};
  Cell<QString> name = {};
  Cell<QDateTime> createdAt = {};

  [[nodiscard]] static ProjectsCompanion insert(QString name) {
    ProjectsCompanion row;
    row.name = std::move(name);
    return row;
  }
  friend bool operator==(const ProjectsCompanion&, const ProjectsCompanion&) = default;
};

namespace schema {
inline constexpr ColumnInfo kProjectsColumns[] = {
    kIdColumn,
    {.name = "name", .field = "name", .sqlType = "TEXT", .requiredOnInsert = true, .minLength = 1, .maxLength = 255},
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
