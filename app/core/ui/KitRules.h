#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QDate>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <vector>

namespace vellora {

// The small display rules of the kit's badges, progress bar, slider and list entrance, as plain functions.
namespace kit {

// AppBadge: dark text (0xFF131112) on fills whose WCAG luminance is above 0.5, white text otherwise.
[[nodiscard]] QColor badgeTextColor(const QColor& fill);
// AppBadge: its shadow is the fill darkened by black at 25 %.
[[nodiscard]] QColor badgeShadowColor(const QColor& fill);

// AppCountBadge shows its bubble only for a count of 1 or more.
[[nodiscard]] inline bool countBadgeVisible(int count) { return count >= 1; }

// LinearMultiColorProgress: the bar's width (100 px when the space is unbounded or not a number), the filled
// width (value clamped to 0..1), and each segment's width (the filled width shared by the colours).
struct ProgressLayout {
  double width;
  double filled;
  double segment;
};
[[nodiscard]] ProgressLayout progressLayout(double value, int colorCount, double availableWidth);

// AppSlider: the badge shows the value rounded to the nearest integer, halves away from zero.
[[nodiscard]] QString sliderBadgeText(double value);
// AppSlider: the track spans the whole slider box, `trackHeight` high (4 when none is set), centred vertically.
[[nodiscard]] QRectF fullWidthTrackRect(const QRectF& box, double trackHeight);
// AppSlider: the thumb's centre along the track for a value; at `min` it is on the track's left edge.
[[nodiscard]] double sliderThumbCenter(double value, double min, double max, double trackWidth);
// AppSlider: the value for a pointer position along the track, snapped to `divisions` steps.
[[nodiscard]] double sliderValueAt(double x, double min, double max, int divisions, double trackWidth);

// Every month calendar of the application (the home calendar, the date picker): rows of seven days, Monday
// first. The rows the month of `day` takes (4, 5 or 6), and its cells in reading order, weeks x 7 of them: an
// invalid date for each empty cell before the 1st and after the last day, else the day.
[[nodiscard]] int weeksInMonth(const QDate& day);
[[nodiscard]] std::vector<QDate> monthCells(const QDate& day);

// AppStaggeredIn: wait before the entrance, clamp(index, 0, 8) x 90 ms.
[[nodiscard]] int staggerDelayMs(int index);
inline constexpr int kStaggerDurationMs = 420;
// AppStaggeredIn at progress p (0..1): opacity easeOut(p), rise (1 - b) x 14 px and scale 0.92 + 0.08 x b, with
// b = easeOutBack(p), which overshoots 1 before it settles.
struct StaggerFrame {
  double opacity;
  double offsetY;
  double scale;
};
[[nodiscard]] StaggerFrame staggerFrame(double progress);

// The keys of AppStaggeredIn items that have played their entrance in this run of the application.
class StaggeredEntranceRegistry {
 public:
  [[nodiscard]] static StaggeredEntranceRegistry& instance();
  // True when an item with this key should animate: the key is new (it is recorded) or empty (never recorded).
  bool claim(const QString& key);
  void clearForTests() { shown_.clear(); }

 private:
  QSet<QString> shown_;
};

}  // namespace kit

// The rules above for QML, as the singleton `KitRules`.
class KitRules : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  Q_INVOKABLE QColor badgeTextColor(const QColor& fill) const { return kit::badgeTextColor(fill); }
  Q_INVOKABLE QColor badgeShadowColor(const QColor& fill) const { return kit::badgeShadowColor(fill); }
  Q_INVOKABLE bool countBadgeVisible(int count) const { return kit::countBadgeVisible(count); }
  // {width, filled, segment}
  Q_INVOKABLE QVariantMap progressLayout(double value, int colorCount, double availableWidth) const;
  Q_INVOKABLE QString sliderBadgeText(double value) const { return kit::sliderBadgeText(value); }
  Q_INVOKABLE QRectF fullWidthTrackRect(const QRectF& box, double trackHeight) const {
    return kit::fullWidthTrackRect(box, trackHeight);
  }
  Q_INVOKABLE double sliderThumbCenter(double value, double min, double max, double trackWidth) const {
    return kit::sliderThumbCenter(value, min, max, trackWidth);
  }
  Q_INVOKABLE double sliderValueAt(double x, double min, double max, int divisions, double trackWidth) const {
    return kit::sliderValueAt(x, min, max, divisions, trackWidth);
  }
  // The day numbers of the cells of `month` (1 to 12) of `year` (see monthCells), 0 for an empty cell.
  Q_INVOKABLE QVariantList monthDays(int year, int month) const;
  Q_INVOKABLE int staggerDelayMs(int index) const { return kit::staggerDelayMs(index); }
  // {opacity, offsetY, scale}
  Q_INVOKABLE QVariantMap staggerFrame(double progress) const;
  Q_INVOKABLE bool claimEntrance(const QString& key) const {
    return kit::StaggeredEntranceRegistry::instance().claim(key);
  }
};

}  // namespace vellora
