#include "features/goals/data/GoalsDelta.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

namespace vellora {

namespace {

GoalChange changeOf(const GoalDetails& before, const GoalDetails& after) {
  GoalChange change{.goalId = after.goal.id, .goalRowChanged = !(before.goal == after.goal)};
  const std::size_t count = after.todos.size();
  bool sameMembers = before.todos.size() == count && before.edges == after.edges;
  for (std::size_t i = 0; sameMembers && i < count; ++i) sameMembers = before.todos[i].id == after.todos[i].id;
  if (!sameMembers) {
    change.reshaped = true;
    return change;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const Todo& was = before.todos[i];
    const Todo& is = after.todos[i];
    if (was == is) continue;
    change.changedTodos.push_back(i);
    change.datesMoved = change.datesMoved || was.startedAt != is.startedAt || was.completedAt != is.completedAt;
    change.statusesMoved = change.statusesMoved || was.statusId != is.statusId;
  }
  return change;
}

}  // namespace

const GoalChange* GoalsDelta::of(std::int64_t goalId) const {
  const auto found = std::ranges::find(goals, goalId, &GoalChange::goalId);
  return found != goals.end() ? &*found : nullptr;
}

void GoalsDelta::merge(const GoalsDelta& later) {
  whole = whole || later.whole;
  listChanged = listChanged || later.listChanged;
  for (const GoalChange& next : later.goals) {
    const auto found = std::ranges::find(goals, next.goalId, &GoalChange::goalId);
    if (found == goals.end()) {
      goals.push_back(next);
      continue;
    }
    found->goalRowChanged = found->goalRowChanged || next.goalRowChanged;
    found->reshaped = found->reshaped || next.reshaped;
    found->datesMoved = found->datesMoved || next.datesMoved;
    found->statusesMoved = found->statusesMoved || next.statusesMoved;
    if (found->reshaped) {
      found->changedTodos.clear();
      continue;
    }
    std::vector<std::size_t> both;
    both.reserve(found->changedTodos.size() + next.changedTodos.size());
    std::ranges::set_union(found->changedTodos, next.changedTodos, std::back_inserter(both));
    found->changedTodos = std::move(both);
  }
}

GoalsDelta GoalsDelta::between(const std::vector<GoalDetails>& before, const std::vector<GoalDetails>& after) {
  GoalsDelta delta;
  std::unordered_map<std::int64_t, const GoalDetails*> earlier;
  earlier.reserve(before.size());
  for (const GoalDetails& goal : before) earlier.emplace(goal.goal.id, &goal);
  delta.listChanged = before.size() != after.size();
  for (std::size_t i = 0; i < after.size(); ++i) {
    const GoalDetails& goal = after[i];
    if (!delta.listChanged && before[i].goal.id != goal.goal.id) delta.listChanged = true;
    const auto found = earlier.find(goal.goal.id);
    if (found == earlier.end()) {
      delta.goals.push_back({.goalId = goal.goal.id, .reshaped = true});
      continue;
    }
    GoalChange change = changeOf(*found->second, goal);
    if (change.goalRowChanged || change.reshaped || !change.changedTodos.empty())
      delta.goals.push_back(std::move(change));
  }
  return delta;
}

}  // namespace vellora
