#pragma once

#include <QFuture>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/database/Watch.h"
#include "features/goals/data/GoalDetails.h"
#include "features/goals/data/GoalsDelta.h"

namespace vellora {

class AppDatabase;
class DbSession;

// One load of the goals read model: the goals, shared by every reader of the load, and how they differ from the
// watch's load before. A reader that saw load `sequence` - 1 may follow the delta; any other takes the whole list.
struct GoalsLoad {
  std::shared_ptr<const std::vector<GoalDetails>> goals = {};
  GoalsDelta delta = {};
  // The watch's loads counted from 1; the first one's delta is whole.
  std::uint64_t sequence = 0;
};

// The goals screens' live read model: a project's goals with their tasks and links. Screens build one over
// the container's database when they need it.
class GoalRepository {
 public:
  using GoalsWatch = Watch<GoalsLoad>;

  explicit GoalRepository(AppDatabase& database) : database_(database) {}

  // The project's goals, newest first, each with at least two existing members; loads at once and again after
  // every write to goals, goals_tasks, todos or todo_todo_table. Each load is compared with the one before on the
  // database's worker, so the interface thread learns what changed without looking at every task. Destroying the
  // watch ends it.
  [[nodiscard]] std::unique_ptr<GoalsWatch> watchGoals(std::int64_t projectId);
  // Stores the title without surrounding white space; nothing left removes the title.
  QFuture<void> rename(std::int64_t goalId, const QString& title);

  // One load of what watchGoals delivers.
  [[nodiscard]] static std::vector<GoalDetails> loadGoals(DbSession& db, std::int64_t projectId);

 private:
  AppDatabase& database_;
};

}  // namespace vellora
