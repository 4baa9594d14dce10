#pragma once

#include <QDateTime>
#include <cstdint>
#include <memory>

#include "core/database/Watch.h"
#include "features/timeline/data/TimelineData.h"

namespace vellora {

class AppDatabase;
class DbSession;

// The timeline's live read model. The timeline page builds one over the container's database.
class TimelineRepository {
 public:
  using TimelineWatch = Watch<TimelineData>;

  explicit TimelineRepository(AppDatabase& database) : database_(database) {}

  // The window's data: tasks that start before `to` and end after `from` (strictly), of `projectId` unless
  // `allProjects`. Loads at once and again after every write to todos, todo_status, projects, goals or
  // goals_tasks (not todo_todo_table). Destroying the watch ends it.
  [[nodiscard]] std::unique_ptr<TimelineWatch> watch(bool allProjects, const QDateTime& from, std::int64_t projectId,
                                                     const QDateTime& to);

  // One load of what watch delivers.
  [[nodiscard]] static TimelineData load(DbSession& db, bool allProjects, const QDateTime& from, std::int64_t projectId,
                                         const QDateTime& to);

 private:
  // Fills data.goalNames for the goals that data.goalsOfTodo names.
  static void loadGoalNames(DbSession& db, TimelineData& data);

  AppDatabase& database_;
};

}  // namespace vellora
