#include "features/timeline/data/TimelineRepository.h"

#include "core/database/AppDatabase.h"

namespace vellora {

std::unique_ptr<TimelineRepository::TimelineWatch> TimelineRepository::watch(bool allProjects, const QDateTime& from,
                                                                             std::int64_t projectId,
                                                                             const QDateTime& to) {
  return database_.watch(
      {Todos{}, TodoStatus{}, Projects{}, Goals{}, GoalsTasks{}},
      [allProjects, from, projectId, to](DbSession& db) { return load(db, allProjects, from, projectId, to); });
}

TimelineData TimelineRepository::load(DbSession& db, bool allProjects, const QDateTime& from, std::int64_t projectId,
                                      const QDateTime& to) {
  TimelineData data;
  SelectQuery tasks{.where = "\"started_at\" < ? AND \"completed_at\" > ?", .params = {to, from}, .orderBy = "\"id\""};
  if (!allProjects) {
    tasks.where += " AND \"project_id\" = ?";
    tasks.params.emplace_back(projectId);
  }
  data.todos = db.select(Todos{}, tasks);
  data.statuses = db.select(TodoStatus{}, {.orderBy = "\"id\""});
  data.projects = db.select(Projects{}, {.orderBy = "\"id\""});
  data.goals = db.select(Goals{}, {.where = "\"project_id\" = ?", .params = {projectId}, .orderBy = "\"id\" DESC"});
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
  return data;
}

}  // namespace vellora
