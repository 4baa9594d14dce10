/*
 * Converts between months and pager page numbers and sizes the mobile month area, leaving the week
 * and cell layout to the shared kit rules.
 */
#include "features/home/presentation/MonthGeometry.h"

#include "core/ui/KitRules.h"

namespace vellora {

int MonthGeometry::weeksInMonth(const QDate& day) { return kit::weeksInMonth(day); }

std::vector<QDate> MonthGeometry::cellsOf(const QDate& day) { return kit::monthCells(day); }

int MonthGeometry::pageIndexOf(const QDate& day) { return (day.year() - kFirstYear) * 12 + day.month() - 1; }

// Inverse of pageIndexOf for pages from 0 up: page 14 gives March 2021. A page of -1 would give
// month 0, an invalid date.
QDate MonthGeometry::monthOfPage(int page) { return {kFirstYear + page / 12, page % 12 + 1, 1}; }

int MonthGeometry::pageCount() { return pageIndexOf(QDate(kLastYear, 12, 1)) + 1; }

// For example, width 382 leaves 350, so cells are 50 high and five weeks take 270.
double MonthGeometry::monthAreaHeight(const QDate& day, double width) {
  return (width - 2 * kMobileSidePadding) / 7 * weeksInMonth(day) + 2 * kMobileVerticalPadding;
}

}  // namespace vellora
