#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

#include "core/ui/KeyedRowsModel.h"
#include "features/goals/presentation/GoalSummary.h"

namespace vellora {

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

  friend bool operator==(const GoalCardRow&, const GoalCardRow&) = default;
};

// Roles: "goalId", "title", "dueDate", "done", "total", "reached", "nextTitle", "nextHasStatus", "nextStatusName",
// "nextStatusColor".
class GoalCardRows : public KeyedRowsModel<GoalCardRow, &GoalCardRow::id> {
 public:
  explicit GoalCardRows(QObject* parent = nullptr);
};

}  // namespace vellora
