#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>

#include "core/ui/KeyedRowsModel.h"
#include "features/statistics/presentation/HeatMap.h"

namespace vellora {

// One day square of a month block: where it stands and how it is coloured.
struct HeatMapDay {
  int day = 0;
  // 0 = Monday at the top, down to 6 = Sunday.
  int row = 0;
  // The week of the month, 0 = the week of the 1st.
  int column = 0;
  int taskCount = 0;
  QColor fill;
  friend bool operator==(const HeatMapDay&, const HeatMapDay&) = default;
};

// One month block of the heat map: its days in a Monday-first grid of seven rows and one column per week, each
// with its number of tasks from the heat map and its colour. Roles of `days`: "day", "row", "column",
// "taskCount", "fill" (its colour). The rows follow the heat map's changes in place; made in QML, the model lays
// its days out once its properties are all set.
class HeatMapMonthModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  // Where the counts come from.
  Q_PROPERTY(vellora::HeatMap* heatMap READ heatMap WRITE setHeatMap NOTIFY heatMapChanged)
  Q_PROPERTY(int year READ year WRITE setYear NOTIFY monthChanged)
  // 1 to 12.
  Q_PROPERTY(int month READ month WRITE setMonth NOTIFY monthChanged)
  // The colour of a day without tasks (the theme's surfaceVariant).
  Q_PROPERTY(QColor baseColor READ baseColor WRITE setBaseColor NOTIFY baseColorChanged)
  // The number of week columns: ceil((weekday of the 1st + days - 1) / 7), Monday = 1.
  Q_PROPERTY(int weeks READ weeks NOTIFY monthChanged)
  // The month's days, the 1st first.
  Q_PROPERTY(vellora::KeyedRowsModelBase* days READ days CONSTANT)

 public:
  explicit HeatMapMonthModel(QObject* parent = nullptr);

  [[nodiscard]] HeatMap* heatMap() const { return heatMap_; }
  void setHeatMap(HeatMap* heatMap);
  [[nodiscard]] int year() const { return year_; }
  void setYear(int year);
  [[nodiscard]] int month() const { return month_; }
  void setMonth(int month);
  [[nodiscard]] QColor baseColor() const { return baseColor_; }
  void setBaseColor(const QColor& color);
  [[nodiscard]] int weeks() const;
  [[nodiscard]] KeyedRowsModelBase* days() { return &days_; }
  [[nodiscard]] const std::vector<HeatMapDay>& dayRows() const { return days_.rows(); }

  void classBegin() override { building_ = true; }
  void componentComplete() override;

  // The number of week columns of a month.
  [[nodiscard]] static int weeksOf(int year, int month);
  // The day shown at `row` (0 = Monday) and `column` of a month whose 1st falls on `firstWeekday` (Monday 1 to
  // Sunday 7): 7 x column + row - firstWeekday + 2; it lies outside 1 .. the month's days for an empty square.
  [[nodiscard]] static int dayForPosition(int row, int column, int firstWeekday);

 signals:
  void heatMapChanged();
  void monthChanged();
  void baseColorChanged();

 private:
  [[nodiscard]] bool valid() const;
  void refresh();

  QPointer<HeatMap> heatMap_;
  int year_ = 0;
  int month_ = 0;
  QColor baseColor_;
  // Created in QML and not complete yet: the days wait for every property.
  bool building_ = false;
  KeyedRowsModel<HeatMapDay, &HeatMapDay::day> days_;
};

}  // namespace vellora
