/*
 * Lays out one month as a list of day squares and rebuilds that list when an input changes. The
 * setters and the heat map's change signal lead to the same refresh, which takes a count for each
 * day, derives the colour from it and replaces the rows. While QML is still assigning properties
 * the refresh does nothing, so that creation costs one layout instead of one per property.
 */
#include "features/statistics/presentation/HeatMapMonthModel.h"

#include "features/statistics/presentation/HeatMapColor.h"

namespace vellora {

HeatMapMonthModel::HeatMapMonthModel(QObject* parent)
    : QObject(parent),
      days_({{"day", [](const HeatMapDay& d) { return QVariant(d.day); }},
             {"row", [](const HeatMapDay& d) { return QVariant(d.row); }},
             {"column", [](const HeatMapDay& d) { return QVariant(d.column); }},
             {"taskCount", [](const HeatMapDay& d) { return QVariant(d.taskCount); }},
             {"fill", [](const HeatMapDay& d) { return QVariant(d.fill); }}},
            this) {}

void HeatMapMonthModel::setHeatMap(HeatMap* heatMap) {
  if (heatMap == heatMap_) return;
  // Without this the previous heat map would go on triggering refreshes of a month that no longer
  // reads it.
  if (heatMap_) disconnect(heatMap_, nullptr, this, nullptr);
  heatMap_ = heatMap;
  if (heatMap_) connect(heatMap_, &HeatMap::changed, this, &HeatMapMonthModel::refresh);
  emit heatMapChanged();
  refresh();
}

void HeatMapMonthModel::setYear(int year) {
  if (year == year_) return;
  year_ = year;
  emit monthChanged();
  refresh();
}

void HeatMapMonthModel::setMonth(int month) {
  if (month == month_) return;
  month_ = month;
  emit monthChanged();
  refresh();
}

void HeatMapMonthModel::setBaseColor(const QColor& color) {
  if (color == baseColor_) return;
  baseColor_ = color;
  emit baseColorChanged();
  refresh();
}

// Year and month start at 0, which is no date, so a model whose month is not set yet has no rows
// and no weeks.
bool HeatMapMonthModel::valid() const { return QDate(year_, month_, 1).isValid(); }

int HeatMapMonthModel::weeks() const { return valid() ? weeksOf(year_, month_) : 0; }

int HeatMapMonthModel::weeksOf(int year, int month) {
  const QDate first(year, month, 1);
  // Adding 6 makes the integer division round up: a month of 31 days that starts on a Saturday (6)
  // gives (6 + 31 - 1 + 6) / 7 = 6 weeks.
  return (first.dayOfWeek() + first.daysInMonth() - 1 + 6) / 7;
}

int HeatMapMonthModel::dayForPosition(int row, int column, int firstWeekday) {
  return 7 * column + row - firstWeekday + 2;
}

void HeatMapMonthModel::componentComplete() {
  building_ = false;
  refresh();
}

void HeatMapMonthModel::refresh() {
  if (building_) return;
  std::vector<HeatMapDay> days;
  if (valid()) {
    const QDate first(year_, month_, 1);
    // The inverse of dayForPosition: day d stands at 7 x column + row = d + firstWeekday - 2.
    const int offset = first.dayOfWeek() - 2;
    // The offset is -1 at the lowest, for a Monday, and days start at 1, so the sum is never
    // negative and % and / stay in range. With the 1st on a Wednesday the offset is 1, and the 6th
    // gives 7: row 0, column 1.
    for (int day = 1; day <= first.daysInMonth(); ++day) {
      const int count = heatMap_ ? heatMap_->countOn(QDate(year_, month_, day)) : 0;
      days.push_back({.day = day,
                      .row = (day + offset) % 7,
                      .column = (day + offset) / 7,
                      .taskCount = count,
                      .fill = adjustColorByTaskCount(baseColor_, count)});
    }
  }
  days_.setRows(std::move(days));
}

}  // namespace vellora
