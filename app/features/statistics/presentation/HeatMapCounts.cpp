/*
 * Turns a list of tasks into one number per day of a year, with 1 January at index 0. The counting
 * route clips each task to the year and sums a difference array, while the scanning route tests
 * tasks against days month by month and shares no arithmetic with it, so that one can check the
 * other. Both pass a finished vector to the private constructor, and lookups index it by day of
 * the year.
 */
#include "features/statistics/presentation/HeatMapCounts.h"

#include <algorithm>

#include "core/utils/DateExtensions.h"

namespace vellora {

HeatMapCounts HeatMapCounts::count(int year, const std::vector<Todo>& todos) {
  const QDate first(year, 1, 1);
  const qint64 firstDay = first.toJulianDay();
  const qint64 lastDay = QDate(year, 12, 31).toJulianDay();
  const auto days = std::size_t(lastDay - firstDay + 1);
  // One more slot than days: a task that runs to 31 December takes its one off after the year.
  std::vector<int> change(days + 1, 0);
  for (const Todo& todo : todos) {
    // Calendar days of the local clock, not spans of 86,400 s: a day around a daylight-saving change is 23 or
    // 25 hours long.
    const QDate start = todo.startedAt.toLocalTime().date();
    const QDate end = todo.completedAt.toLocalTime().date();
    if (!start.isValid() || !end.isValid() || end < start) continue;
    // A task from 30 December of the year before to 2 January is clipped to begin at index 0; it
    // adds one there and takes it off at index 2, so indexes 0 and 1 count it.
    const qint64 from = std::max(start.toJulianDay(), firstDay);
    const qint64 to = std::min(end.toJulianDay(), lastDay);
    // A task wholly outside the year has its clipped ends crossed, and its indexes could fall
    // outside the array.
    if (from > to) continue;
    ++change[std::size_t(from - firstDay)];
    --change[std::size_t(to - firstDay + 1)];
  }
  std::vector<int> counts(days);
  int running = 0;
  for (std::size_t day = 0; day < days; ++day) counts[day] = running += change[day];
  return {year, std::move(counts)};
}

HeatMapCounts HeatMapCounts::countByScanning(int year, const std::vector<Todo>& todos) {
  std::vector<int> counts;
  for (int month = 1; month <= 12; ++month) {
    const QDate firstOfMonth(year, month, 1);
    const QDate lastOfMonth = firstOfMonth.addDays(firstOfMonth.daysInMonth() - 1);
    const QDateTime monthStart = startOfLocalDay(firstOfMonth);
    const QDateTime monthEnd = endOfLocalDay(lastOfMonth);
    std::vector<const Todo*> ofMonth;
    for (const Todo& todo : todos) {
      // The first test finds tasks that span the whole month with neither end inside it; the other
      // two find those that start or end in it.
      if ((todo.startedAt < monthStart && todo.completedAt >= monthEnd) ||
          dateTimeInRange(todo.startedAt, firstOfMonth, lastOfMonth) ||
          dateTimeInRange(todo.completedAt, firstOfMonth, lastOfMonth))
        ofMonth.push_back(&todo);
    }
    for (int day = 1; day <= firstOfMonth.daysInMonth(); ++day) {
      const QDateTime dayStart = startOfLocalDay(QDate(year, month, day));
      counts.push_back(int(std::count_if(ofMonth.begin(), ofMonth.end(), [&](const Todo* todo) {
        return dateTimeInRange(dayStart, todo->startedAt.toLocalTime().date(), todo->completedAt.toLocalTime().date());
      })));
    }
  }
  return {year, std::move(counts)};
}

int HeatMapCounts::on(const QDate& day) const {
  // The index fits only a date of this year: 31 December of a leap year gives 365, one past the
  // end of a 365-day year.
  if (day.year() != year_) return 0;
  return days_[std::size_t(day.dayOfYear() - 1)];
}

}  // namespace vellora
