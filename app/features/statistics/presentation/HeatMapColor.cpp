#include "features/statistics/presentation/HeatMapColor.h"

#include <algorithm>
#include <cmath>

namespace vellora {

namespace {

constexpr double kDarkeningPerTask = 0.03;

// One channel `t` of the way from `from` to `to`, rounded to the nearest integer and kept in 0..255.
int lerpChannel(int from, int to, double t) { return int(std::clamp(std::round(from + (to - from) * t), 0.0, 255.0)); }

}  // namespace

QColor adjustColorByTaskCount(const QColor& base, int taskCount) {
  if (taskCount <= 0) return base;
  const QColor from = QColor::fromRgba(kHeatMapColor);
  const QColor to = QColor::fromRgba(qRgba(0, 0, 0, 255));
  const double t = taskCount * kDarkeningPerTask;
  return QColor(lerpChannel(from.red(), to.red(), t), lerpChannel(from.green(), to.green(), t),
                lerpChannel(from.blue(), to.blue(), t), lerpChannel(from.alpha(), to.alpha(), t));
}

}  // namespace vellora
