#include "core/theme/ColorMath.h"

#include <algorithm>
#include <cmath>

namespace vellora {

namespace {

int channel(double value) { return std::clamp(static_cast<int>(std::lround(value)), 0, 255); }

double lerp(double a, double b, double t) { return a + (b - a) * t; }

double linearised(int channel8) {
  const double c = channel8 / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

QColor argb(QRgb value) { return QColor::fromRgba(value); }

QColor lerpColor(const QColor& a, const QColor& b, double t) {
  return QColor(channel(lerp(a.red(), b.red(), t)), channel(lerp(a.green(), b.green(), t)),
                channel(lerp(a.blue(), b.blue(), t)), channel(lerp(a.alpha(), b.alpha(), t)));
}

QColor alphaBlend(const QColor& overlay, const QColor& base) {
  const double fa = overlay.alpha() / 255.0;
  const double ba = base.alpha() / 255.0;
  const double outA = fa + ba * (1.0 - fa);
  if (outA <= 0.0) return QColor(0, 0, 0, 0);
  const auto mix = [&](int f, int b) { return channel((f * fa + b * ba * (1.0 - fa)) / outA); };
  return QColor(mix(overlay.red(), base.red()), mix(overlay.green(), base.green()), mix(overlay.blue(), base.blue()),
                channel(outA * 255.0));
}

double relativeLuminance(const QColor& color) {
  return 0.2126 * linearised(color.red()) + 0.7152 * linearised(color.green()) + 0.0722 * linearised(color.blue());
}

}  // namespace vellora
