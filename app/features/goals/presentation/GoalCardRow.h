#pragma once

#include <QColor>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "core/ui/KeyedRowsModel.h"
#include "features/goals/presentation/GoalSummary.h"

namespace vellora {

// Where a goal's card finds its finish and its next task, and its done count: kept by the page so that an edit
// that moves no date and no status makes the card again from these alone, without a pass over the goal.
struct GoalCardPlaces {
  // In GoalDetails::todos.
  std::size_t finish = 0;
  // The first task that is not done; the number of tasks when every one is.
  std::size_t next = 0;
  int done = 0;

  [[nodiscard]] static GoalCardPlaces of(const GoalDetails& goal, const GoalStatuses& statuses);
  // The finish's place alone found again.
  void findFinish(const GoalDetails& goal);
  // The next task and the done count alone found again.
  void findProgress(const GoalDetails& goal, const GoalStatuses& statuses);
};

// One card of the goals list.
struct GoalCardRow {
  std::int64_t id = 0;
  QString title;
  // The finish task's planned end as month and day.
  QString dueDate;
  int done = 0;
  int total = 0;
  // Every task is done: no next task.
  bool reached = false;
  QString nextTitle = {};
  // The next task's status, when it has a known one.
  bool nextHasStatus = false;
  QString nextStatusName = {};
  QColor nextStatusColor = {};

  [[nodiscard]] static GoalCardRow of(const GoalDetails& goal, const GoalStatuses& statuses);
  // The same with the places known; `dueDate` is the finish's date as written already, when it is known to stand.
  [[nodiscard]] static GoalCardRow of(const GoalDetails& goal, const GoalStatuses& statuses,
                                      const GoalCardPlaces& places, const QString* dueDate = nullptr);

  friend bool operator==(const GoalCardRow&, const GoalCardRow&) = default;
};

// Roles: "goalId", "title", "dueDate", "done", "total", "reached", "nextTitle", "nextHasStatus", "nextStatusName",
// "nextStatusColor".
class GoalCardRows : public KeyedRowsModel<GoalCardRow, &GoalCardRow::id> {
 public:
  explicit GoalCardRows(QObject* parent = nullptr);
};

}  // namespace vellora
