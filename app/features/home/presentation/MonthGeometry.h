#pragma once

#include <QDate>
#include <QDateTime>
#include <vector>

namespace vellora {

// Where the days of a month stand in the home calendar: Monday-first rows of seven (the rule of every month
// calendar of the application, kit::monthCells), the pager's page of a month, and the colours of a day's task
// chips. Days are calendar dates, never seconds from a midnight, so a day that is
// 23 or 25 hours long (a clock change) is one cell like any other.
struct MonthGeometry {
  // The first month of the pager (page 0).
  static constexpr int kFirstYear = 2020;
  // The last year of the pager (its last page is that year's December): the last year a task's times may have.
  static constexpr int kLastYear = 9999;
  // The mobile grid's insets: 16 px on either side, 10 px above and below.
  static constexpr double kMobileSidePadding = 16;
  static constexpr double kMobileVerticalPadding = 10;

  // The rows the month of `day` takes: 4, 5 or 6.
  [[nodiscard]] static int weeksInMonth(const QDate& day);
  // The cells of the month of `day` in reading order, weeks × 7 of them: an invalid date for each empty cell
  // before the 1st and after the last day, else the day.
  [[nodiscard]] static std::vector<QDate> cellsOf(const QDate& day);
  // (year − 2020) × 12 + month − 1; negative before January 2020.
  [[nodiscard]] static int pageIndexOf(const QDate& day);
  // The first day of the month that `page` shows.
  [[nodiscard]] static QDate monthOfPage(int page);
  // The number of pages: January 2020 to December of kLastYear.
  [[nodiscard]] static int pageCount();
  // The height of the mobile month area for the month of `day` at `width`: square cells in the padded grid.
  [[nodiscard]] static double monthAreaHeight(const QDate& day, double width);
};

}  // namespace vellora
