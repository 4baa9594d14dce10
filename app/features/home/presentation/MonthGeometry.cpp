#include "features/home/presentation/MonthGeometry.h"

namespace vellora {

int MonthGeometry::weeksInMonth(const QDate& day) {
  const QDate first(day.year(), day.month(), 1);
  // Weekdays count 1 = Monday to 7 = Sunday.
  return (first.dayOfWeek() - 1 + first.daysInMonth() + 6) / 7;
}

std::vector<QDate> MonthGeometry::cellsOf(const QDate& day) {
  const QDate first(day.year(), day.month(), 1);
  const int count = weeksInMonth(first) * 7;
  std::vector<QDate> cells(std::size_t(first.dayOfWeek() - 1));
  cells.reserve(std::size_t(count));
  for (int d = 1; d <= first.daysInMonth(); ++d) cells.emplace_back(first.year(), first.month(), d);
  cells.resize(std::size_t(count));
  return cells;
}

int MonthGeometry::pageIndexOf(const QDate& day) { return (day.year() - kFirstYear) * 12 + day.month() - 1; }

QDate MonthGeometry::monthOfPage(int page) { return {kFirstYear + page / 12, page % 12 + 1, 1}; }

int MonthGeometry::pageCount() { return pageIndexOf(QDate(kLastYear, 12, 1)) + 1; }

double MonthGeometry::monthAreaHeight(const QDate& day, double width) {
  return (width - 2 * kMobileSidePadding) / 7 * weeksInMonth(day) + 2 * kMobileVerticalPadding;
}

}  // namespace vellora
