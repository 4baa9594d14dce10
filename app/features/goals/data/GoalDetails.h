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
  // The name the goal is shown under: goalNameOf(goal, todos).
  [[nodiscard]] QString title() const;

  friend bool operator==(const GoalDetails&, const GoalDetails&) = default;
};

// The finish task of a goal's `members`, in any order: the one with the latest planned end; among equal ends the
// one that starts last, then the one with the higher id (the one that comes last in GoalDetails::todos). Null for
// no members.
[[nodiscard]] const Todo* goalFinishOf(const std::vector<Todo>& members);
// The name a goal is shown under: its own title, or the title of the finish task of `members` when it has none
// (or an empty one).
[[nodiscard]] QString goalNameOf(const Goal& goal, const std::vector<Todo>& members);

}  // namespace vellora
