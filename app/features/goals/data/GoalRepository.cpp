#include "features/goals/data/GoalRepository.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/database/AppDatabase.h"

namespace vellora {

std::unique_ptr<GoalRepository::GoalsWatch> GoalRepository::watchGoals(std::int64_t projectId) {
  return database_.watch({Goals{}, GoalsTasks{}, Todos{}, TodoTodoTable{}},
                         [projectId](DbSession& db) { return loadGoals(db, projectId); });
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
  const std::vector<TodoTodoTableData> relations =
      db.select(TodoTodoTable{}, {.where = "\"parent_id\" IN (SELECT value FROM json_each(?1)) AND "
                                           "\"child_id\" IN (SELECT value FROM json_each(?1))",
                                  .params = {todoIdList},
                                  .orderBy = "rowid"});

  std::vector<GoalDetails> result;
  for (const Goal& goal : goals) {
    GoalDetails details{.goal = goal, .todos = {}, .edges = {}};
    std::unordered_set<std::int64_t> members;
    for (const GoalsTask& membership : memberships) {
      if (membership.goalId != goal.id) continue;
      const auto todo = todos.find(membership.todoId);
      if (todo != todos.end() && members.insert(todo->first).second) details.todos.push_back(todo->second);
    }
    // A goal whose other tasks are gone is hidden; its row stays.
    if (details.todos.size() < 2) continue;
    std::ranges::sort(details.todos, [](const Todo& a, const Todo& b) {
      return a.startedAt != b.startedAt ? a.startedAt < b.startedAt : a.id < b.id;
    });
    for (const TodoTodoTableData& relation : relations) {
      if (members.contains(relation.parentId) && members.contains(relation.childId)) {
        details.edges.push_back(relation);
      }
    }
    result.push_back(std::move(details));
  }
  return result;
}

}  // namespace vellora
