#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <vector>

#include "core/database/rows/Goal.h"
#include "core/database/rows/Project.h"
#include "core/database/rows/Todo.h"
#include "core/database/rows/TodoStatusData.h"

namespace vellora {

// Everything the timeline draws for one time window.
struct TimelineData {
  // The tasks that overlap the window, in ascending id.
  std::vector<Todo> todos;
  // Every status of every project, ascending id.
  std::vector<TodoStatusData> statuses;
  // Every project, ascending id.
  std::vector<Project> projects;
  // The given project's goals, newest first (also when every project is shown).
  std::vector<Goal> goals;
  // For each task of `todos` that belongs to goals, those goals in membership order. With every project shown
  // it may name goals of other projects that are not in `goals`.
  std::map<std::int64_t, std::vector<std::int64_t>> goalsOfTodo;
  // The name of each goal that goalsOfTodo names, as the goals page shows it: its title, or for an untitled goal
  // the title of its finish task among all its members (not only those in the window).
  std::map<std::int64_t, QString> goalNames;

  friend bool operator==(const TimelineData&, const TimelineData&) = default;
};

}  // namespace vellora
