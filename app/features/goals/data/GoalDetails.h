#pragma once

#include <QString>
#include <vector>

#include "core/database/rows/Goal.h"
#include "core/database/rows/Todo.h"
#include "core/database/rows/TodoTodoTableData.h"

namespace vellora {

// One goal as the goals screens show it.
struct GoalDetails {
  Goal goal;
  // The member tasks that exist (always two or more), by start ascending; equal starts by id.
  std::vector<Todo> todos;
  // The relation rows whose two ends are both members, as (parent, child), in storage order.
  std::vector<TodoTodoTableData> edges;

  // The member with the latest planned end; among equal ends the one that comes last in `todos`.
  [[nodiscard]] const Todo& finish() const;
  // The goal's own title, or the finish task's title when it has none.
  [[nodiscard]] QString title() const;

  friend bool operator==(const GoalDetails&, const GoalDetails&) = default;
};

}  // namespace vellora
