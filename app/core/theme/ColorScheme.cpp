#include "core/theme/ColorScheme.h"

#include "core/theme/TonalPalette.h"

namespace vellora {

ColorScheme ColorScheme::fromSeed(const QColor& seed, Brightness brightness) {
  const double hue = TonalPalette::hueOf(seed);
  const TonalPalette primary(hue, 36), secondary(hue, 16), tertiary(hue + 60, 24), neutral(hue, 6),
      neutralVariant(hue, 8), error(25, 84);
  const bool dark = brightness == Brightness::dark;
  // Tone of a role in the light scheme, and of the same role in the dark scheme.
  const auto pick = [dark](const TonalPalette& palette, double lightTone, double darkTone) {
    return palette.tone(dark ? darkTone : lightTone);
  };
  ColorScheme scheme;
  scheme.brightness = brightness;
  scheme.primary = pick(primary, 40, 80);
  scheme.onPrimary = pick(primary, 100, 20);
  scheme.primaryContainer = pick(primary, 90, 30);
  scheme.onPrimaryContainer = pick(primary, 10, 90);
  scheme.secondary = pick(secondary, 40, 80);
  scheme.onSecondary = pick(secondary, 100, 20);
  scheme.tertiary = pick(tertiary, 40, 80);
  scheme.onTertiary = pick(tertiary, 100, 20);
  scheme.error = pick(error, 40, 80);
  scheme.onError = pick(error, 100, 20);
  scheme.surface = pick(neutral, 98, 6);
  scheme.onSurface = pick(neutral, 10, 90);
  scheme.surfaceVariant = pick(neutralVariant, 90, 30);
  scheme.onSurfaceVariant = pick(neutralVariant, 30, 80);
  scheme.outline = pick(neutralVariant, 50, 60);
  return scheme;
}

}  // namespace vellora
