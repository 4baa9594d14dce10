#pragma once

#include <QColor>
#include <QString>
#include <optional>
#include <vector>

#include "features/goals/data/GoalDetails.h"
#include "features/goals/presentation/GoalStatuses.h"

namespace vellora {

// How far a goal has come.
struct GoalProgress {
  int done = 0;
  int total = 0;
  // The first task, by start, that is not done; null when every task is.
  const Todo* next = nullptr;
};

// One entry of a goal's legend: a status and how many of the goal's tasks are in it.
struct GoalLegendEntry {
  // Empty for the tasks without a known status, which share one entry.
  std::optional<std::int64_t> statusId;
  QString name;
  QColor color;
  int count = 0;

  friend bool operator==(const GoalLegendEntry&, const GoalLegendEntry&) = default;
};

[[nodiscard]] GoalProgress goalProgress(const GoalDetails& goal, const GoalStatuses& statuses);
// The entries in the order their status first occurs among the goal's tasks.
[[nodiscard]] std::vector<GoalLegendEntry> goalLegend(const GoalDetails& goal, const GoalStatuses& statuses);
// One colour per task in the goal's order: its status colour, at 40 % strength while the task is not done.
[[nodiscard]] std::vector<QColor> goalBarColors(const GoalDetails& goal, const GoalStatuses& statuses);

// A date as the current formatting locale writes a month and day ("Mar 5", "5 мар."), in local time.
[[nodiscard]] QString monthDayText(const QDateTime& date);

}  // namespace vellora
