#pragma once

#include <QFuture>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/database/Watch.h"
#include "features/goals/data/GoalDetails.h"

namespace vellora {

class AppDatabase;
class DbSession;

// The goals screens' live read model: a project's goals with their tasks and links. Screens build one over
// the container's database when they need it.
class GoalRepository {
 public:
  using GoalsWatch = Watch<std::vector<GoalDetails>>;

  explicit GoalRepository(AppDatabase& database) : database_(database) {}

  // The project's goals, newest first, each with at least two existing members; loads at once and again after
  // every write to goals, goals_tasks, todos or todo_todo_table. Destroying the watch ends it.
  [[nodiscard]] std::unique_ptr<GoalsWatch> watchGoals(std::int64_t projectId);
  // Stores the title without surrounding white space; nothing left removes the title.
  QFuture<void> rename(std::int64_t goalId, const QString& title);

  // One load of what watchGoals delivers.
  [[nodiscard]] static std::vector<GoalDetails> loadGoals(DbSession& db, std::int64_t projectId);

 private:
  AppDatabase& database_;
};

}  // namespace vellora
