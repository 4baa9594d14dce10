#include <gtest/gtest.h>

#include <QImage>
#include <random>

#include "components/graph/GraphRaster.h"

namespace vellora {
namespace {

// One premultiplied pixel laid over another: every channel of `under` keeps (255 − source alpha) / 255 of itself,
// rounded to the nearest, and the source is added.
QRgb overByHand(QRgb source, QRgb under) {
  auto keep = [a = 255 - qAlpha(source)](int channel) {
    const int t = channel * a;
    return (t + (t >> 8) + 0x80) >> 8;
  };
  return qRgba(qRed(source) + keep(qRed(under)), qGreen(source) + keep(qGreen(under)),
               qBlue(source) + keep(qBlue(under)), qAlpha(source) + keep(qAlpha(under)));
}

// Pictures of every width from 1 to 9 pixels (the wide loop and its tail), clear, opaque and translucent pixels,
// laid over a background of random colours, each at a place partly outside the image.
TEST(GraphRasterTest, APictureIsLaidOverThePixelsExactlyAsByHand) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> byte(0, 255);
  auto premultiplied = [&] {
    const int alpha = std::array{0, 255, byte(random)}[std::size_t(byte(random) % 3)];
    return qPremultiply(qRgba(byte(random), byte(random), byte(random), alpha));
  };
  for (int width = 1; width <= 9; ++width) {
    SCOPED_TRACE(width);
    QImage sprite(width, 3, QImage::Format_ARGB32_Premultiplied);
    QImage image(12, 6, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < sprite.height(); ++y)
      for (int x = 0; x < width; ++x) sprite.setPixel(x, y, premultiplied());
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, premultiplied());
    const QImage before = image.copy();
    const QPoint at(12 - width - 1 + width / 3, 4);  // the last row and, for the wider ones, columns fall outside
    std::vector<std::uint8_t> scratch;
    GraphRaster(image, image.rect(), scratch).blit(sprite, at);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QPoint inSprite = QPoint(x, y) - at;
        const QRgb expected = sprite.rect().contains(inSprite) ? overByHand(sprite.pixel(inSprite), before.pixel(x, y))
                                                               : before.pixel(x, y);
        ASSERT_EQ(image.pixel(x, y), expected) << x << "," << y;
      }
  }
}

}  // namespace
}  // namespace vellora
