#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRgb>
#include <cstdint>
#include <vector>

namespace vellora {

// Drawing straight into the pixels of a 32-bit premultiplied image, for what a graph draws thousands of times a
// frame: thin lines of one colour and ready-made node pictures. QPainter's general path costs tens of microseconds
// for each such line or disc under a zoom transform, and hands its fills to a thread pool; these loops cost a few
// nanoseconds a pixel.
//
//   GraphRaster raster(image, clip, scratch);
//   raster.line(a, b, 0.4);           // any number of lines, one colour
//   raster.finishLines(QColor(Qt::black).rgba());
//   raster.blit(sprite, topLeft);
class GraphRaster {
 public:
  // `image` must be ARGB32_Premultiplied or RGB32; nothing outside `clip` (device pixels) is touched. `scratch`
  // holds the gathered lines; handing the same one to every frame's raster saves allocating it anew.
  GraphRaster(QImage& image, const QRect& clip, std::vector<std::uint8_t>& scratch);

  // An antialiased line between two device points, `opacity` (0…1) being how much of the line colour a pixel on
  // the line takes. Lines gather until finishLines(); where they cross, their opacities combine as if each had
  // been drawn over the other in the line colour.
  void line(QPointF from, QPointF to, double opacity);
  // Lays the gathered lines over the image in `color` (unpremultiplied; its alpha scales every line) and forgets
  // them.
  void finishLines(QRgb color);

  // Draws a premultiplied picture with its top left corner at `topLeft`, over what is there.
  void blit(const QImage& sprite, QPoint topLeft);

  [[nodiscard]] static bool canDrawInto(const QImage& image);

 private:
  QImage& image_;
  QRect clip_;
  // How much of what lies under each pixel of the clip still shows through the gathered lines, 255 for all of it.
  std::vector<std::uint8_t>& through_;
  bool linesPending_ = false;
};

}  // namespace vellora
