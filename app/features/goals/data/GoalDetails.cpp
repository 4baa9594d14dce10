#include "features/goals/data/GoalDetails.h"

namespace vellora {

const Todo& GoalDetails::finish() const {
  const Todo* latest = &todos.front();
  for (const Todo& todo : todos) {
    if (todo.completedAt >= latest->completedAt) latest = &todo;
  }
  return *latest;
}

QString GoalDetails::title() const { return goal.title ? *goal.title : finish().title; }

}  // namespace vellora
