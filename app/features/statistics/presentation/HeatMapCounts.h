#pragma once

#include <QDate>
#include <vector>

#include "core/database/rows/Todo.h"

namespace vellora {

// How many tasks fall on each day of one year. A task counts once on every local calendar day from the day it
// starts to the day it ends, both included; a task whose end day lies before its start day counts on no day.
class HeatMapCounts {
 public:
  // Counts `todos` (the tasks touching `year`) with one difference array over the year's day numbers: each task
  // adds one at its first day in the year and takes it off after its last, and one running sum gives every day.
  // Costs a pass over the tasks and one over the days.
  [[nodiscard]] static HeatMapCounts count(int year, const std::vector<Todo>& todos);
  // The reference for tests and the benchmark: the same counts taken month by month, every task of the month
  // tested against every day with dateTimeInRange. Costs tasks times days.
  [[nodiscard]] static HeatMapCounts countByScanning(int year, const std::vector<Todo>& todos);

  [[nodiscard]] int year() const { return year_; }
  // The number of tasks on `day`; 0 for a day of another year.
  [[nodiscard]] int on(const QDate& day) const;
  // The counts of the year's days, 1 January first.
  [[nodiscard]] const std::vector<int>& days() const { return days_; }

  friend bool operator==(const HeatMapCounts&, const HeatMapCounts&) = default;

 private:
  HeatMapCounts(int year, std::vector<int> days) : year_(year), days_(std::move(days)) {}

  int year_ = 0;
  std::vector<int> days_;
};

}  // namespace vellora
