/*
 * Picks a goal's finish task and derives the goal's shown name from it when needed.
 */
#include "features/goals/data/GoalDetails.h"

#include <tuple>

namespace vellora {

const Todo* goalFinishOf(const std::vector<Todo>& members) {
  const Todo* latest = nullptr;
  for (const Todo& todo : members) {
    // Compared in order: end, start, id. With equal ends and starts of 9:00 and 10:00, the 10:00
    // task wins.
    if (latest == nullptr || std::tie(todo.completedAt, todo.startedAt, todo.id) >=
                                 std::tie(latest->completedAt, latest->startedAt, latest->id))
      latest = &todo;
  }
  return latest;
}

QString goalNameOf(const Goal& goal, const std::vector<Todo>& members) {
  if (goal.title && !goal.title->isEmpty()) return *goal.title;
  const Todo* finish = goalFinishOf(members);
  return finish ? finish->title : QString();
}

// Needs at least one member, since the pointer is null for none.
const Todo& GoalDetails::finish() const { return *goalFinishOf(todos); }

QString GoalDetails::title() const { return goalNameOf(goal, todos); }

}  // namespace vellora
