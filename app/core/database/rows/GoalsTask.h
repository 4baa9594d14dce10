#pragma once

#include <cstdint>
#include <iosfwd>

#include "core/database/Cell.h"

namespace vellora {

// One task's membership in one goal.
struct GoalsTask {
  std::int64_t goalId = 0;
  std::int64_t todoId = 0;

  friend bool operator==(const GoalsTask&, const GoalsTask&) = default;
};

// A partial goals_tasks row; `rowid` is SQLite's implicit row id and is never set by the application.
struct GoalsTasksCompanion {
  using Row = GoalsTask;
  Cell<std::int64_t> goalId = {};
  Cell<std::int64_t> todoId = {};
  Cell<std::int64_t> rowid = {};

  [[nodiscard]] static GoalsTasksCompanion insert(std::int64_t goalId, std::int64_t todoId) {
    GoalsTasksCompanion row;
    row.goalId = goalId;
    row.todoId = todoId;
    return row;
  }
  friend bool operator==(const GoalsTasksCompanion&, const GoalsTasksCompanion&) = default;
};

// The text forms for diagnostics and test failures; written by the row codec.
std::ostream& operator<<(std::ostream& out, const GoalsTask& row);
std::ostream& operator<<(std::ostream& out, const GoalsTasksCompanion& row);

}  // namespace vellora
