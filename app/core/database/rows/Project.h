#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <iosfwd>
#include <utility>

#include "core/database/Cell.h"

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

// The longest project name, in UTF-16 code units.
inline constexpr int kMaxProjectNameLength = 255;

// The text forms for diagnostics and test failures, e.g. `Project(id: 1, ...)`; written by the row codec.
std::ostream& operator<<(std::ostream& out, const Project& row);
std::ostream& operator<<(std::ostream& out, const ProjectsCompanion& row);

}  // namespace vellora
