#pragma once

#include <QColor>

namespace vellora {

// The heat map's colour: the colour of a day with one task before it darkens (or lightens), and of the selected year
// chip.
inline constexpr QRgb kHeatMapColor = 0xFF5C84D9;

// The colour of a day with `taskCount` tasks: `base` (the theme's surfaceVariant) for none; otherwise
// kHeatMapColor moved 3 % of the way per task away from `base`'s side of the grey scale: to opaque black when
// `base` is light (lightness 0.5 or more, or no colour), to opaque white when it is dark; each channel rounded to the
// nearest integer and clamped to 0..255, so that 34 tasks and more are black (or white).
[[nodiscard]] QColor adjustColorByTaskCount(const QColor& base, int taskCount);

}  // namespace vellora
