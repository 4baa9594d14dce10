#include "core/theme/CustomColors.h"

#include "core/theme/ColorMath.h"

namespace vellora {

CustomColors::CustomColors(QColor background_, QColor foreground_, QColor surface_, QColor secondaryForeground_,
                           QColor hint_, QColor surfaceVariant_)
    : background(background_),
      foreground(foreground_),
      surface(surface_),
      secondaryForeground(secondaryForeground_),
      hint(hint_),
      surfaceVariant(surfaceVariant_) {}

const CustomColors& CustomColors::light() {
  static const CustomColors colors(argb(0xFFFFFFFF), argb(0xFF131112), argb(0xFFF4F4F4), argb(0xFFC8C8C8),
                                   argb(0xFFB7B7B7), argb(0xFFE9E8E8));
  return colors;
}

const CustomColors& CustomColors::dark() {
  static const CustomColors colors(argb(0xFF131112), argb(0xFFFFFFFF), argb(0xFF2C2C2C), argb(0xFF505050),
                                   argb(0xFF565656), argb(0xFF1E1E1E));
  return colors;
}

CustomColors CustomColors::lerp(const CustomColors* other, double t) const {
  if (!other) return *this;
  return CustomColors(lerpColor(background, other->background, t), lerpColor(foreground, other->foreground, t),
                      lerpColor(surface, other->surface, t),
                      lerpColor(secondaryForeground, other->secondaryForeground, t), lerpColor(hint, other->hint, t),
                      lerpColor(surfaceVariant, other->surfaceVariant, t));
}

}  // namespace vellora
