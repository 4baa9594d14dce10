#include "core/theme/TonalPalette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vellora {

namespace {

// D65 reference white.
constexpr std::array<double, 3> kWhite{0.95047, 1.0, 1.08883};
constexpr double kEpsilon = 216.0 / 24389.0;
constexpr double kKappa = 24389.0 / 27.0;

double toLinear(int channel8) {
  const double c = channel8 / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double fromLinear(double linear) {
  const double c = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
  return c * 255.0;
}

double labF(double t) { return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0; }
double labFInverse(double f) {
  const double cube = f * f * f;
  return cube > kEpsilon ? cube : (116.0 * f - 16.0) / kKappa;
}

std::array<double, 3> toLab(const QColor& color) {
  const double r = toLinear(color.red()), g = toLinear(color.green()), b = toLinear(color.blue());
  const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
  const double fx = labF(x / kWhite[0]), fy = labF(y / kWhite[1]), fz = labF(z / kWhite[2]);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

// Linear sRGB of a LCh colour; channels outside 0..1 mean the colour lies outside sRGB.
std::array<double, 3> linearRgb(double lightness, double chroma, double hueDegrees) {
  const double h = hueDegrees * std::numbers::pi / 180.0;
  const double a = chroma * std::cos(h), b = chroma * std::sin(h);
  const double fy = (lightness + 16.0) / 116.0;
  const double x = kWhite[0] * labFInverse(fy + a / 500.0);
  const double y = kWhite[1] * labFInverse(fy);
  const double z = kWhite[2] * labFInverse(fy - b / 200.0);
  return {3.2404542 * x - 1.5371385 * y - 0.4985314 * z, -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
          0.0556434 * x - 0.2040259 * y + 1.0572252 * z};
}

bool inGamut(const std::array<double, 3>& rgb) {
  return std::all_of(rgb.begin(), rgb.end(), [](double c) { return c >= -1e-9 && c <= 1.0 + 1e-9; });
}

QColor toColor(const std::array<double, 3>& rgb) {
  const auto channel = [](double linear) {
    return std::clamp(static_cast<int>(std::lround(fromLinear(std::clamp(linear, 0.0, 1.0)))), 0, 255);
  };
  return QColor(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]));
}

}  // namespace

TonalPalette::TonalPalette(double hueDegrees, double chroma)
    : hue_(std::fmod(hueDegrees + 360.0, 360.0)), chroma_(chroma) {}

TonalPalette TonalPalette::ofHue(const QColor& color, double chroma) { return TonalPalette(hueOf(color), chroma); }

QColor TonalPalette::tone(double tone) const {
  const double lightness = std::clamp(tone, 0.0, 100.0);
  if (inGamut(linearRgb(lightness, chroma_, hue_))) return toColor(linearRgb(lightness, chroma_, hue_));
  double low = 0.0, high = chroma_;
  for (int i = 0; i < 40; ++i) {
    const double mid = (low + high) / 2.0;
    (inGamut(linearRgb(lightness, mid, hue_)) ? low : high) = mid;
  }
  return toColor(linearRgb(lightness, low, hue_));
}

double TonalPalette::lightness(const QColor& color) { return toLab(color)[0]; }

double TonalPalette::hueOf(const QColor& color) {
  const auto lab = toLab(color);
  const double degrees = std::atan2(lab[2], lab[1]) * 180.0 / std::numbers::pi;
  return degrees < 0 ? degrees + 360.0 : degrees;
}

}  // namespace vellora
