#pragma once

#include <QString>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <utility>

#include "core/database/Cell.h"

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

// The longest status name, in UTF-16 code units.
inline constexpr int kMaxStatusNameLength = 100;

// The text forms for diagnostics and test failures, e.g. `TodoStatusData(id: 1, ...)`; written by the row codec.
std::ostream& operator<<(std::ostream& out, const TodoStatusData& row);
std::ostream& operator<<(std::ostream& out, const TodoStatusCompanion& row);

}  // namespace vellora
