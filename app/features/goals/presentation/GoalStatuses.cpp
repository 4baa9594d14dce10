/*
 * Looks a task's status up in the project's list, by id for its data and colour, and by last place
 * for whether the task is done.
 */
#include "features/goals/presentation/GoalStatuses.h"

#include <algorithm>

namespace vellora {

const TodoStatusData* GoalStatuses::of(const Todo& todo) const {
  if (!todo.statusId) return nullptr;
  const auto found = std::ranges::find(statuses_, *todo.statusId, &TodoStatusData::id);
  return found != statuses_.end() ? &*found : nullptr;
}

// The empty check comes first because back() on an empty vector is undefined.
bool GoalStatuses::isDone(const Todo& todo) const { return !statuses_.empty() && todo.statusId == statuses_.back().id; }

QColor GoalStatuses::color(const Todo& todo) const {
  const TodoStatusData* status = of(todo);
  return status ? QColor::fromRgba(QRgb(status->color)) : fallback_;
}

}  // namespace vellora
