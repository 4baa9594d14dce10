#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QStaticText>

namespace vellora {

// A soft shadow under a text: the text's shape in one colour, blurred as a shadow with a blur radius is (a
// Gaussian of sigma = radius × 0.57735 + 0.5), not a sharp copy of the glyphs.
struct GraphTextShadow {
  // The shadow at `scale` device pixels to the canvas pixel; its device pixel ratio is `scale`, so that a
  // painter draws it at its canvas size.
  QImage image;
  // Where the image's top-left corner lies from the text's own, in canvas pixels (the blur spreads past the
  // glyphs on every side).
  QPointF offset;

  // The sigma of the Gaussian that a blur radius stands for, in the same unit.
  [[nodiscard]] static double sigmaOf(double blurRadius) { return blurRadius * 0.57735 + 0.5; }
  // The shadow of `text` laid out in `font`, in `color`, blurred by `blurRadius` canvas pixels.
  [[nodiscard]] static GraphTextShadow make(const QStaticText& text, const QFont& font, QColor color, double blurRadius,
                                            double scale);
};

}  // namespace vellora
