#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <iosfwd>
#include <optional>

#include "core/database/Cell.h"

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

// The text forms for diagnostics and test failures, e.g. `Goal(id: 1, ...)`; written by the row codec.
std::ostream& operator<<(std::ostream& out, const Goal& row);
std::ostream& operator<<(std::ostream& out, const GoalsCompanion& row);

}  // namespace vellora
