#pragma once

// The goals_tasks table: its columns and what the row codec needs of GoalsTask. For the database layer and the
// repository implementations; other code includes the plain row, rows/GoalsTask.h.

#include "core/database/RowCodec.h"
#include "core/database/rows/GoalsTask.h"

namespace vellora {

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
