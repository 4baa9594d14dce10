/*
 * Computes the kit's display values from plain numbers, dates and colours, mostly without state,
 * so that QML only has to draw them. Inputs outside their range are clamped or given a fallback
 * instead of being reported. The KitRules methods at the end repackage results as maps and lists
 * for QML. The one shared state is the registry of entrance keys, which lasts as long as the
 * process.
 */
#include "core/ui/KitRules.h"

#include <algorithm>
#include <cmath>

#include "core/theme/ColorMath.h"

namespace vellora {

namespace kit {

QColor badgeTextColor(const QColor& fill) {
  return relativeLuminance(fill) > 0.5 ? argb(0xFF131112) : argb(0xFFFFFFFF);
}

QColor badgeShadowColor(const QColor& fill) { return alphaBlend(QColor::fromRgbF(0, 0, 0, 0.25), fill); }

ProgressLayout progressLayout(double value, int colorCount, double availableWidth) {
  const double width = std::isfinite(availableWidth) && availableWidth >= 0 ? availableWidth : 100.0;
  // NaN is replaced first because clamp would let it through. A value of 0.5 over 200 px with 4
  // colours fills 100 px, 25 px for each segment.
  const double filled = std::clamp(std::isnan(value) ? 0.0 : value, 0.0, 1.0) * width;
  return {width, filled, colorCount > 0 ? filled / colorCount : 0.0};
}

int weeksInMonth(const QDate& day) {
  // Adds the blanks before the 1st to the days and rounds up to whole weeks: 31 days from a Sunday
  // give (6 + 31 + 6) / 7 = 6 rows, 28 days from a Monday give 4.
  const QDate first(day.year(), day.month(), 1);
  // Weekdays count 1 = Monday to 7 = Sunday.
  return (first.dayOfWeek() - 1 + first.daysInMonth() + 6) / 7;
}

std::vector<QDate> monthCells(const QDate& day) {
  const QDate first(day.year(), day.month(), 1);
  const int count = weeksInMonth(first) * 7;
  // Default-made dates are invalid, so they serve as the blanks here and in the resize below.
  std::vector<QDate> cells(std::size_t(first.dayOfWeek() - 1));
  cells.reserve(std::size_t(count));
  for (int d = 1; d <= first.daysInMonth(); ++d) cells.emplace_back(first.year(), first.month(), d);
  cells.resize(std::size_t(count));
  return cells;
}

QString sliderBadgeText(double value) { return QString::number(static_cast<long long>(std::llround(value))); }

QRectF fullWidthTrackRect(const QRectF& box, double trackHeight) {
  const double h = trackHeight > 0 ? trackHeight : 4.0;
  return QRectF(box.x(), box.y() + (box.height() - h) / 2.0, box.width(), h);
}

double sliderThumbCenter(double value, double min, double max, double trackWidth) {
  // An empty range would divide by zero, and clamp needs its bounds in order.
  if (max <= min) return 0;
  return (std::clamp(value, min, max) - min) / (max - min) * trackWidth;
}

double sliderValueAt(double x, double min, double max, int divisions, double trackWidth) {
  if (trackWidth <= 0 || max <= min) return min;
  const double share = std::clamp(x / trackWidth, 0.0, 1.0);
  if (divisions <= 0) return min + share * (max - min);
  // Rounds to the nearest step: x = 70 on a 200 px track with 5 divisions over 0..10 is 1.75
  // steps, so step 2 and the value 4.
  return min + std::round(share * divisions) / divisions * (max - min);
}

int staggerDelayMs(int index) { return std::clamp(index, 0, 8) * 90; }

StaggerFrame staggerFrame(double progress) {
  const double p = std::clamp(progress, 0.0, 1.0);
  const double easeOut = 1.0 - (1.0 - p) * (1.0 - p);
  // The usual back-out curve with an overshoot constant of 1.70158.
  constexpr double c1 = 1.70158, c3 = c1 + 1.0;
  // Runs from 0 at p = 0 (14 px low, scale 0.92) to 1 at p = 1 (in place, full scale); while it is
  // above 1 the offset is negative and the scale exceeds 1.
  const double back = 1.0 + c3 * std::pow(p - 1.0, 3) + c1 * std::pow(p - 1.0, 2);
  return {easeOut, (1.0 - back) * 14.0, 0.92 + 0.08 * back};
}

StaggeredEntranceRegistry& StaggeredEntranceRegistry::instance() {
  static StaggeredEntranceRegistry registry;
  return registry;
}

bool StaggeredEntranceRegistry::claim(const QString& key) {
  if (key.isEmpty()) return true;
  if (shown_.contains(key)) return false;
  shown_.insert(key);
  return true;
}

}  // namespace kit

QVariantMap KitRules::progressLayout(double value, int colorCount, double availableWidth) const {
  const auto layout = kit::progressLayout(value, colorCount, availableWidth);
  return {{"width", layout.width}, {"filled", layout.filled}, {"segment", layout.segment}};
}

QVariantList KitRules::monthDays(int year, int month) const {
  const QDate first(year, month, 1);
  // An impossible month such as 13 gives an empty list.
  if (!first.isValid()) return {};
  QVariantList days;
  for (const QDate& cell : kit::monthCells(first)) days.append(cell.isValid() ? cell.day() : 0);
  return days;
}

QVariantMap KitRules::staggerFrame(double progress) const {
  const auto frame = kit::staggerFrame(progress);
  return {{"opacity", frame.opacity}, {"offsetY", frame.offsetY}, {"scale", frame.scale}};
}

}  // namespace vellora
