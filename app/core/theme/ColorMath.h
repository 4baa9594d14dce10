#pragma once

#include <QColor>

namespace vellora {

// Colours are compared and stored as 0xAARRGGBB; these helpers keep that exact form.
[[nodiscard]] QColor argb(QRgb value);

// Per-channel linear interpolation (alpha included), rounded to the nearest channel value; t is not clamped,
// so an overshooting animation curve can pass slightly beyond either end, and the channels are clamped to 0..255.
[[nodiscard]] QColor lerpColor(const QColor& a, const QColor& b, double t);

// `overlay` composited over `base` with the usual source-over rule (the overlay's alpha decides its share).
[[nodiscard]] QColor alphaBlend(const QColor& overlay, const QColor& base);

// Relative luminance as WCAG 2.0 defines it (0 for black, 1 for white); alpha is ignored.
[[nodiscard]] double relativeLuminance(const QColor& color);

}  // namespace vellora
