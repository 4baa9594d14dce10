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
  // One line's steps, set up by line() and walked by finishLines() a band of rows at a time.
  struct Walk {
    // The row (steep) or column (otherwise) of the next step, in the padded band space.
    std::int32_t major = 0;
    std::int32_t remaining = 0;
    // The minor coordinate of the next step less half a pixel, 16.16 fixed point, and its growth per step.
    std::int64_t position = 0;
    std::int64_t step = 0;
    // Out of 256, the share of a step's coverage laid down.
    std::uint32_t strength = 0;
    // +1 or −1: the way a line that is not steep moves along its row, so that its rows only ever grow.
    std::int32_t direction = 1;
    bool steep = false;
  };

  // What a raster keeps across frames so that a frame allocates nothing.
  struct Scratch {
    std::vector<Walk> walks;
    // Walk indices grouped by the band of their first row, and where each band's group starts.
    std::vector<std::uint32_t> byBand;
    std::vector<std::uint32_t> bandStarts;
    std::vector<std::uint32_t> active;
    // How much of what lies under each pixel of one band still shows through the lines, 255 for all of it.
    std::vector<std::uint8_t> through;
  };

  // Rows drawn together: a band's coverage and image rows stay in the core's cache while its lines are drawn
  // and laid over the image, where a whole frame's coverage would not.
  static constexpr int kBandRows = 32;

  // `image` must be ARGB32_Premultiplied or RGB32; nothing outside `clip` (device pixels) is touched. `scratch`
  // holds the gathered lines; handing the same one to every frame's raster saves allocating it anew. Rasters of
  // one image whose clips do not meet may draw on different threads at once, once all of them are made: making
  // one takes the image's pixels for writing.
  GraphRaster(QImage& image, const QRect& clip, Scratch& scratch);

  // An antialiased line between two device points, `opacity` (0…1) being how much of the line colour a pixel on
  // the line takes. Lines gather until finishLines(); where they cross, their opacities combine as if each had
  // been drawn over the other in the line colour.
  void line(QPointF from, QPointF to, double opacity);
  // Lays the gathered lines over the image in `color` (unpremultiplied; its alpha scales every line) and forgets
  // them.
  void finishLines(QRgb color);

  // Draws a premultiplied picture with its top left corner at `topLeft`, over what is there.
  void blit(const QImage& sprite, QPoint topLeft);
  // Asks the processor to fetch the image's pixels in `area` before a blit() there needs them; draws nothing.
  void prefetch(const QRect& area) const;

  [[nodiscard]] static bool canDrawInto(const QImage& image);

 private:
  // The first row a walk touches, in the padded band space.
  [[nodiscard]] static std::int32_t firstRow(const Walk& walk);

  uchar* bits_;
  qsizetype stride_;
  QRect clip_;
  Scratch& scratch_;
};

}  // namespace vellora
