#include "core/theme/AppButtonThemeExtension.h"

#include "core/theme/ColorMath.h"

namespace vellora {

namespace {

AppButtonTypeStyle makeStyle(QRgb background, QRgb foreground, QRgb shadow) {
  return {argb(background), argb(foreground), argb(shadow)};
}

}  // namespace

AppButtonTypeStyle AppButtonTypeStyle::lerp(const AppButtonTypeStyle& other, double t) const {
  return {lerpColor(background, other.background, t), lerpColor(foreground, other.foreground, t),
          lerpColor(shadow, other.shadow, t)};
}

AppButtonThemeExtension::AppButtonThemeExtension(AppButtonTypeStyle primary_, AppButtonTypeStyle secondary_,
                                                 AppButtonTypeStyle ghost_, AppButtonTypeStyle danger_)
    : primary(std::move(primary_)),
      secondary(std::move(secondary_)),
      ghost(std::move(ghost_)),
      danger(std::move(danger_)) {}

const AppButtonThemeExtension& AppButtonThemeExtension::light() {
  static const AppButtonThemeExtension extension(
      makeStyle(0xFF131112, 0xFFFFFFFF, 0xFF969696), makeStyle(0xFFF4F4F4, 0xFF131112, 0xFFC8C8C8),
      makeStyle(0x00000000, 0xFF131112, 0x00000000), makeStyle(0xFFD93A2E, 0xFFFFFFFF, 0xFF982920));
  return extension;
}

const AppButtonThemeExtension& AppButtonThemeExtension::dark() {
  static const AppButtonThemeExtension extension(
      makeStyle(0xFFFFFFFF, 0xFF131112, 0xFF6E6E6E), makeStyle(0xFF2C2C2C, 0xFFFFFFFF, 0xFF505050),
      makeStyle(0x00000000, 0xFFFFFFFF, 0x00000000), makeStyle(0xFFE04C40, 0xFFFFFFFF, 0xFF962D24));
  return extension;
}

const AppButtonTypeStyle& AppButtonThemeExtension::style(AppButtonType type) const {
  switch (type) {
    case AppButtonType::primary:
      return primary;
    case AppButtonType::secondary:
      return secondary;
    case AppButtonType::ghost:
      return ghost;
    case AppButtonType::danger:
      return danger;
  }
  return primary;
}

AppButtonThemeExtension AppButtonThemeExtension::lerp(const AppButtonThemeExtension* other, double t) const {
  if (!other) return *this;
  return AppButtonThemeExtension(primary.lerp(other->primary, t), secondary.lerp(other->secondary, t),
                                 ghost.lerp(other->ghost, t), danger.lerp(other->danger, t));
}

}  // namespace vellora
