#pragma once

#include <QColor>

#include "core/theme/Brightness.h"

namespace vellora {

// The colour scheme of a theme, derived from one seed colour by the tonal-spot rule: primary palette at the seed's
// hue (chroma 36), secondary at the same hue (16), tertiary 60 degrees on (24), neutrals (6 and 8), and the error
// palette at hue 25 (84); light schemes take the darker tones for roles and the lighter for containers, dark
// schemes the reverse.
struct ColorScheme {
  Brightness brightness = Brightness::light;
  QColor primary;
  QColor onPrimary;
  QColor primaryContainer;
  QColor onPrimaryContainer;
  QColor secondary;
  QColor onSecondary;
  QColor tertiary;
  QColor onTertiary;
  QColor error;
  QColor onError;
  QColor surface;
  QColor onSurface;
  QColor surfaceVariant;
  QColor onSurfaceVariant;
  QColor outline;

  [[nodiscard]] static ColorScheme fromSeed(const QColor& seed, Brightness brightness);

  bool operator==(const ColorScheme&) const = default;
};

}  // namespace vellora
