#pragma once

#include <QColor>

namespace vellora {

// Colours of one hue and chroma at any tone (0 = black, 100 = white). Tone is CIELAB lightness L*, hue and chroma
// are CIELAB LCh; where the wanted chroma does not fit in sRGB at a tone, the most chroma that fits is used, so
// every tone keeps its exact lightness.
class TonalPalette {
 public:
  TonalPalette(double hueDegrees, double chroma);
  // The palette of a colour's own hue with the given chroma.
  [[nodiscard]] static TonalPalette ofHue(const QColor& color, double chroma);

  [[nodiscard]] QColor tone(double tone) const;
  [[nodiscard]] double hue() const { return hue_; }
  [[nodiscard]] double chroma() const { return chroma_; }

  // CIELAB lightness L* of an sRGB colour.
  [[nodiscard]] static double lightness(const QColor& color);
  // CIELAB hue angle of an sRGB colour, in degrees 0..360.
  [[nodiscard]] static double hueOf(const QColor& color);

 private:
  double hue_;
  double chroma_;
};

}  // namespace vellora
