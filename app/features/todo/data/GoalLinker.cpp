#include "features/todo/data/GoalLinker.h"

#include <algorithm>

#include "core/database/DbSession.h"
#include "core/database/Schema.h"

namespace vellora {

namespace {

const char* const kInIds = "IN (SELECT value FROM json_each(?))";

std::string inIds(std::string_view column) { return "\"" + std::string(column) + "\" " + kInIds; }

}  // namespace

void GoalLinker::link(std::int64_t a, std::int64_t b) {
  if (a == b) return;
  const std::vector<std::int64_t> goalsOfA = goalsOf(a);
  const std::vector<std::int64_t> goalsOfB = goalsOf(b);
  if (goalsOfA.empty() && goalsOfB.empty()) {
    const std::optional<Todo> task = db_.selectSingleOrNull(Todos{}, {.where = "\"id\" = ?", .params = {a}});
    GoalsCompanion goal = GoalsCompanion::insert();
    goal.projectId = task ? task->projectId : std::nullopt;
    const std::int64_t goalId = db_.insert(Goals{}, goal);
    add(goalId, a);
    add(goalId, b);
  } else if (goalsOfB.empty()) {
    for (std::int64_t goal : goalsOfA) add(goal, b);
  } else if (goalsOfA.empty()) {
    for (std::int64_t goal : goalsOfB) add(goal, a);
  } else if (std::ranges::none_of(goalsOfA, [&](std::int64_t g) { return std::ranges::count(goalsOfB, g) > 0; })) {
    std::vector<std::int64_t> all = goalsOfA;
    all.insert(all.end(), goalsOfB.begin(), goalsOfB.end());
    merge(std::move(all));
  }
}

void GoalLinker::removeTodo(std::int64_t id) {
  const std::vector<std::int64_t> goals = goalsOf(id);
  db_.remove(GoalsTasks{}, "\"todo_id\" = ?", {id});
  for (std::int64_t goal : goals) {
    const std::int64_t members = db_.query("SELECT COUNT(*) AS members FROM goals_tasks WHERE goal_id = ?", {goal},
                                           [](const ResultRow& row) { return row.get<std::int64_t>("members"); })
                                     .at(0);
    if (members >= 2) continue;
    db_.remove(GoalsTasks{}, "\"goal_id\" = ?", {goal});
    db_.remove(Goals{}, "\"id\" = ?", {goal});
  }
}

std::vector<std::int64_t> GoalLinker::goalsOf(std::int64_t todoId) {
  std::vector<std::int64_t> goals;
  for (const GoalsTask& membership :
       db_.select(GoalsTasks{}, {.where = "\"todo_id\" = ?", .params = {todoId}, .orderBy = "rowid"})) {
    if (std::ranges::count(goals, membership.goalId) == 0) goals.push_back(membership.goalId);
  }
  return goals;
}

void GoalLinker::add(std::int64_t goalId, std::int64_t todoId) {
  db_.insertOrIgnore(GoalsTasks{}, GoalsTasksCompanion::insert(goalId, todoId));
}

void GoalLinker::merge(std::vector<std::int64_t> ids) {
  std::ranges::sort(ids);
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  const std::vector<Goal> rows =
      db_.select(Goals{}, {.where = inIds("id"), .params = {idList(ids)}, .orderBy = "\"id\""});
  // Membership rows can outlive their goal row only through a damaged file; they then follow the keeper too,
  // so that the two tasks end up in one goal either way.
  const std::int64_t keeper = rows.empty() ? ids.front() : rows.front().id;
  std::optional<QString> title;
  for (const Goal& row : rows) {
    if (row.title) {
      title = row.title;
      break;
    }
  }
  std::erase(ids, keeper);
  if (!ids.empty()) {
    const SqlParams others = {idList(ids)};
    for (const GoalsTask& membership :
         db_.select(GoalsTasks{}, {.where = inIds("goal_id"), .params = others, .orderBy = "rowid"})) {
      add(keeper, membership.todoId);
    }
    db_.remove(GoalsTasks{}, inIds("goal_id"), others);
    db_.remove(Goals{}, inIds("id"), others);
  }
  if (!rows.empty() && title != rows.front().title) {
    GoalsCompanion change;
    change.title = title;
    db_.update(Goals{}, change, "\"id\" = ?", {keeper});
  }
}

}  // namespace vellora
