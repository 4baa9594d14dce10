/*
 * Reads what the timeline draws for one time window and offers it as a watch over the tables
 * involved. The watch wraps the loader with its arguments; the loader fetches tasks, statuses,
 * projects and goals, then the memberships of the tasks it found, and the goal names come last
 * because they are worked out from those memberships. Lists of ids travel as a single parameter
 * that json_each unpacks, so the SQL text stays the same for any number of ids.
 */
#include "features/timeline/data/TimelineRepository.h"

#include <set>
#include <unordered_map>

#include "core/database/AppDatabase.h"
#include "features/goals/data/GoalDetails.h"

namespace vellora {

std::unique_ptr<TimelineRepository::TimelineWatch> TimelineRepository::watch(bool allProjects, const QDateTime& from,
                                                                             std::int64_t projectId,
                                                                             const QDateTime& to) {
  // These are the five tables that load and loadGoalNames read, so the set has to grow with their
  // queries. The lambda captures its arguments by value because it is kept beyond this call.
  return database_.watch(
      {Todos{}, TodoStatus{}, Projects{}, Goals{}, GoalsTasks{}},
      [allProjects, from, projectId, to](DbSession& db) { return load(db, allProjects, from, projectId, to); });
}

TimelineData TimelineRepository::load(DbSession& db, bool allProjects, const QDateTime& from, std::int64_t projectId,
                                      const QDateTime& to) {
  TimelineData data;
  // Two strict comparisons make the overlap test. For a window from 10:00 to 12:00, a task from
  // 9:00 to 13:00 is found and one that ends at exactly 10:00 is not. The parameters follow the
  // order of the question marks, so the project's id has to be appended last.
  SelectQuery tasks{.where = "\"started_at\" < ? AND \"completed_at\" > ?", .params = {to, from}, .orderBy = "\"id\""};
  if (!allProjects) {
    tasks.where += " AND \"project_id\" = ?";
    tasks.params.emplace_back(projectId);
  }
  data.todos = db.select(Todos{}, tasks);
  data.statuses = db.select(TodoStatus{}, {.orderBy = "\"id\""});
  data.projects = db.select(Projects{}, {.orderBy = "\"id\""});
  data.goals = db.select(Goals{}, {.where = "\"project_id\" = ?", .params = {projectId}, .orderBy = "\"id\" DESC"});
  // With no tasks there are no memberships to look up, and both goal maps stay empty.
  if (data.todos.empty()) return data;

  std::vector<std::int64_t> todoIds;
  todoIds.reserve(data.todos.size());
  for (const Todo& todo : data.todos) todoIds.push_back(todo.id);
  for (const GoalsTask& membership :
       db.select(GoalsTasks{}, {.where = "\"todo_id\" IN (SELECT value FROM json_each(?))",
                               .params = {idList(todoIds)},
                               .orderBy = "rowid"})) {
    data.goalsOfTodo[membership.todoId].push_back(membership.goalId);
  }
  loadGoalNames(db, data);
  return data;
}

void TimelineRepository::loadGoalNames(DbSession& db, TimelineData& data) {
  std::set<std::int64_t> named;
  // The set drops repeats, so a goal shared by several tasks is asked for once.
  for (const auto& [todoId, goalIds] : data.goalsOfTodo) named.insert(goalIds.begin(), goalIds.end());
  if (named.empty()) return;
  std::vector<Goal> untitled;
  for (Goal& goal : db.select(Goals{}, {.where = "\"id\" IN (SELECT value FROM json_each(?))",
                                       .params = {idList(std::vector<std::int64_t>(named.begin(), named.end()))}})) {
    // A titled goal is named at once; the others are set aside because their names depend on their
    // members.
    if (goal.title)
      data.goalNames.emplace(goal.id, *goal.title);
    else
      untitled.push_back(std::move(goal));
  }
  if (untitled.empty()) return;
  std::vector<std::int64_t> untitledIds;
  for (const Goal& goal : untitled) untitledIds.push_back(goal.id);
  const SqlValue goalIdList = idList(untitledIds);
  std::unordered_map<std::int64_t, Todo> members;
  for (Todo& todo : db.select(Todos{}, {.where = "\"id\" IN (SELECT \"todo_id\" FROM \"goals_tasks\" WHERE \"goal_id\" "
                                                 "IN (SELECT value FROM json_each(?)))",
                                       .params = {goalIdList}}))
    members.emplace(todo.id, std::move(todo));
  std::map<std::int64_t, std::vector<Todo>> membersOfGoal;
  for (const GoalsTask& membership :
       db.select(GoalsTasks{}, {.where = "\"goal_id\" IN (SELECT value FROM json_each(?))", .params = {goalIdList}})) {
    const auto todo = members.find(membership.todoId);
    // The task is copied, not moved, because it may belong to several untitled goals.
    if (todo != members.end()) membersOfGoal[membership.goalId].push_back(todo->second);
  }
  // For a goal without members the lookup creates an empty list, so that goalNameOf is still
  // called and the goal gets an entry.
  for (const Goal& goal : untitled) data.goalNames.emplace(goal.id, goalNameOf(goal, membersOfGoal[goal.id]));
}

}  // namespace vellora
