#include "features/goals/data/GoalRepository.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/database/AppDatabase.h"

namespace vellora {

std::unique_ptr<GoalRepository::GoalsWatch> GoalRepository::watchGoals(std::int64_t projectId) {
  // The loads of one watch run one after another on the worker, which alone touches the loads before. The load
  // before the newest is kept until the next one: the interface thread lets go of it as soon as it has the newest,
  // and a goal of thousands of tasks is then freed here rather than there.
  struct Loads {
    std::uint64_t sequence = 0;
    std::shared_ptr<const std::vector<GoalDetails>> newest;
    std::shared_ptr<const std::vector<GoalDetails>> before;
  };
  auto previous = std::make_shared<Loads>();
  return database_.watch({Goals{}, GoalsTasks{}, Todos{}, TodoTodoTable{}}, [projectId, previous](DbSession& db) {
    auto goals = std::make_shared<const std::vector<GoalDetails>>(loadGoals(db, projectId));
    GoalsLoad load{.goals = goals, .delta = {}, .sequence = previous->sequence + 1};
    if (previous->newest)
      load.delta = GoalsDelta::between(*previous->newest, *goals);
    else
      load.delta.whole = true;
    previous->before = std::exchange(previous->newest, std::move(goals));
    previous->sequence = load.sequence;
    return load;
  });
}

QFuture<void> GoalRepository::rename(std::int64_t goalId, const QString& title) {
  const QString trimmed = title.trimmed();
  return database_.run([goalId, trimmed](DbSession& db) {
    GoalsCompanion change;
    change.title = trimmed.isEmpty() ? std::optional<QString>() : std::optional<QString>(trimmed);
    db.update(Goals{}, change, "\"id\" = ?", {goalId});
  });
}

std::vector<GoalDetails> GoalRepository::loadGoals(DbSession& db, std::int64_t projectId) {
  const std::vector<Goal> goals =
      db.select(Goals{}, {.where = "\"project_id\" = ?", .params = {projectId}, .orderBy = "\"id\" DESC"});
  if (goals.empty()) return {};

  std::vector<std::int64_t> goalIds;
  for (const Goal& goal : goals) goalIds.push_back(goal.id);
  const std::vector<GoalsTask> memberships = db.select(
      GoalsTasks{},
      {.where = "\"goal_id\" IN (SELECT value FROM json_each(?))", .params = {idList(goalIds)}, .orderBy = "rowid"});

  std::vector<std::int64_t> todoIds;
  std::unordered_set<std::int64_t> seen;
  for (const GoalsTask& membership : memberships) {
    if (seen.insert(membership.todoId).second) todoIds.push_back(membership.todoId);
  }
  const SqlValue todoIdList = idList(todoIds);
  std::unordered_map<std::int64_t, Todo> todos;
  for (Todo& todo :
       db.select(Todos{}, {.where = "\"id\" IN (SELECT value FROM json_each(?))", .params = {todoIdList}})) {
    todos.emplace(todo.id, std::move(todo));
  }
  // The relations from a member; whether the other end is a member of the same goal is told below. Asking SQLite
  // for both ends at once makes it look up every pair of members, which a goal of thousands of tasks turns into
  // seconds of the worker that every write waits behind.
  const std::vector<TodoTodoTableData> relations = db.select(
      TodoTodoTable{},
      {.where = "\"parent_id\" IN (SELECT value FROM json_each(?))", .params = {todoIdList}, .orderBy = "rowid"});

  // Each goal's memberships in storage order, and the goals of each task, so that a project of many goals costs
  // one pass over the memberships and one over the relations.
  std::unordered_map<std::int64_t, std::vector<std::int64_t>> membersOf;
  std::unordered_map<std::int64_t, std::vector<std::int64_t>> goalsOf;
  for (const GoalsTask& membership : memberships) {
    membersOf[membership.goalId].push_back(membership.todoId);
    goalsOf[membership.todoId].push_back(membership.goalId);
  }
  std::unordered_map<std::int64_t, std::vector<TodoTodoTableData>> edgesOf;
  for (const TodoTodoTableData& relation : relations) {
    const auto parentGoals = goalsOf.find(relation.parentId);
    const auto childGoals = goalsOf.find(relation.childId);
    if (parentGoals == goalsOf.end() || childGoals == goalsOf.end()) continue;
    std::vector<std::int64_t> both;
    for (const std::int64_t goalId : parentGoals->second)
      if (std::ranges::find(childGoals->second, goalId) != childGoals->second.end() &&
          std::ranges::find(both, goalId) == both.end())
        both.push_back(goalId);
    for (const std::int64_t goalId : both) edgesOf[goalId].push_back(relation);
  }

  std::vector<GoalDetails> result;
  for (const Goal& goal : goals) {
    GoalDetails details{.goal = goal, .todos = {}, .edges = {}};
    std::unordered_set<std::int64_t> members;
    if (const auto ids = membersOf.find(goal.id); ids != membersOf.end()) {
      for (const std::int64_t id : ids->second) {
        const auto todo = todos.find(id);
        if (todo != todos.end() && members.insert(todo->first).second) details.todos.push_back(todo->second);
      }
    }
    // A goal whose other tasks are gone is hidden; its row stays.
    if (details.todos.size() < 2) continue;
    std::ranges::sort(details.todos, [](const Todo& a, const Todo& b) {
      return a.startedAt != b.startedAt ? a.startedAt < b.startedAt : a.id < b.id;
    });
    // A relation is the goal's when both its ends are existing members.
    if (const auto edges = edgesOf.find(goal.id); edges != edgesOf.end()) {
      for (const TodoTodoTableData& relation : edges->second)
        if (members.contains(relation.parentId) && members.contains(relation.childId))
          details.edges.push_back(relation);
    }
    result.push_back(std::move(details));
  }
  return result;
}

}  // namespace vellora
