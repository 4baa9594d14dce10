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
  // Busier days move away from the page: towards black on a light theme, towards white on a dark one, where
  // darkening would fade them into the empty squares.
  const QColor to = base.isValid() && base.lightnessF() < 0.5 ? QColor::fromRgba(qRgba(255, 255, 255, 255))
                                                              : QColor::fromRgba(qRgba(0, 0, 0, 255));
  const double t = taskCount * kDarkeningPerTask;
  return QColor(lerpChannel(from.red(), to.red(), t), lerpChannel(from.green(), to.green(), t),
                lerpChannel(from.blue(), to.blue(), t), lerpChannel(from.alpha(), to.alpha(), t));
}

}  // namespace vellora
