#pragma once

#include "core/database/RowCodec.h"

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

namespace schema {
inline constexpr ColumnInfo kGoalsTasksColumns[] = {
    {.name = "goal_id",
     .field = "goalId",
     .sqlType = "INTEGER",
     .constraint = "REFERENCES goals (id)",
     .requiredOnInsert = true},
    {.name = "todo_id",
     .field = "todoId",
     .sqlType = "INTEGER",
     .constraint = "REFERENCES todos (id)",
     .requiredOnInsert = true},
};
inline constexpr std::string_view kGoalsTasksKey[] = {"goal_id", "todo_id"};
}  // namespace schema

template <>
struct RowTraits<GoalsTask> {
  using Companion = GoalsTasksCompanion;
  static constexpr std::string_view rowName = "GoalsTask";
  static constexpr std::string_view companionName = "GoalsTasksCompanion";
  static constexpr TableInfo table{"goals_tasks", schema::kGoalsTasksColumns, schema::kGoalsTasksKey, 7};
  static constexpr auto fields = std::tuple{&GoalsTask::goalId, &GoalsTask::todoId};
  static constexpr auto cells = std::tuple{&GoalsTasksCompanion::goalId, &GoalsTasksCompanion::todoId};
  static constexpr bool hasRowidCell = true;
};

using GoalsTasks = Table<GoalsTask>;

}  // namespace vellora
