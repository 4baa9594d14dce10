#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "components/graph/GraphRaster.h"

using namespace vellora;

namespace {

// A background that differs in every column and in alpha, the same on every row, so that a picture moved down
// by whole rows lies over the same background.
QImage background(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  for (int x = 0; x < width; ++x)
    image.setPixel(x, 0, qPremultiply(qRgba(x * 7 % 256, x * 13 % 256, x * 29 % 256, 128 + x * 3 % 128)));
  for (int y = 1; y < height; ++y) std::memcpy(image.scanLine(y), image.constScanLine(0), std::size_t(width) * 4);
  return image;
}

// Lines are drawn a band of rows at a time; a line must lay down the same pixels wherever the bands cut it. Each
// line is drawn moved down by every whole number of rows across two bands and must come out exactly as moved, the
// pixels around it untouched.
TEST(GraphRasterTest, ALineShowsTheSameWhereverTheBandsCutIt) {
  struct Case {
    const char* name;
    QPointF from, to;
    double opacity;
  };
  // Ends on multiples of 1/8 pixel, so that moved lines step through the same fixed-point positions.
  const std::vector<Case> cases{
      {"steep, falling", {20.25, 4.5}, {60.75, 140.125}, 0.7},
      {"steep, leaning left", {150.5, 6.25}, {110.125, 130.875}, 0.5},
      {"shallow, falling", {3.5, 10.25}, {190.25, 80.5}, 0.6},
      {"shallow, rising", {4.125, 120.75}, {185.5, 15.25}, 0.9},
      {"level", {10.5, 40.5}, {170.25, 40.5}, 1},
      {"upright", {90.5, 5.5}, {90.5, 149.5}, 0.4},
      {"diagonal", {10, 10}, {140, 140}, 0.8},
      {"leaving the clip at both sides", {-40.5, 20.25}, {250.75, 110.5}, 0.6},
  };
  const int width = 200, height = 260;
  const QRect clip(5, 3, 190, 250);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage unmoved;
    for (int shift = 0; shift <= 2 * GraphRaster::kBandRows; ++shift) {
      QImage image = background(width, height);
      GraphRaster::Scratch scratch;
      GraphRaster raster(image, clip, scratch);
      raster.line(c.from + QPointF(0, shift), c.to + QPointF(0, shift), c.opacity);
      raster.finishLines(qRgba(20, 30, 200, 230));
      if (shift == 0) {
        unmoved = image;
        // The line showed at all, and only inside the clip.
        const QImage plain = background(width, height);
        EXPECT_NE(image, plain);
        for (const QRect& outside : {QRect(0, 0, width, clip.top()), QRect(0, 0, clip.left(), height),
                                     QRect(clip.right() + 1, 0, width - clip.right() - 1, height)})
          EXPECT_EQ(image.copy(outside), plain.copy(outside)) << outside.x() << "," << outside.y();
        continue;
      }
      const int rows = height - shift;
      ASSERT_EQ(image.copy(0, shift, width, rows), unmoved.copy(0, 0, width, rows)) << "moved down " << shift;
      ASSERT_EQ(image.copy(0, 0, width, shift), background(width, shift)) << "moved down " << shift;
    }
  }
}

// Crossing lines combine the same whichever order they are drawn in, give or take one step of rounding.
TEST(GraphRasterTest, CrossingLinesCombineInAnyOrder) {
  const std::vector<std::pair<QPointF, QPointF>> lines{{{5.5, 5.5}, {120.5, 90.25}},
                                                       {{120.5, 3.5}, {8.25, 95.5}},
                                                       {{60.5, 0.5}, {62.5, 99.5}},
                                                       {{0.5, 50.5}, {127, 52}}};
  auto draw = [&lines](bool reversed) {
    QImage image(128, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    GraphRaster::Scratch scratch;
    GraphRaster raster(image, image.rect(), scratch);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const auto& [from, to] = lines[reversed ? lines.size() - 1 - i : i];
      raster.line(from, to, 0.8);
    }
    raster.finishLines(qRgb(0, 0, 0));
    return image;
  };
  const QImage forward = draw(false), backward = draw(true);
  int darkened = 0;
  for (int y = 0; y < forward.height(); ++y)
    for (int x = 0; x < forward.width(); ++x) {
      EXPECT_NEAR(qGray(forward.pixel(x, y)), qGray(backward.pixel(x, y)), 1) << x << "," << y;
      darkened += qGray(forward.pixel(x, y)) < 255;
    }
  EXPECT_GT(darkened, 4 * 100);
}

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
    GraphRaster::Scratch scratch;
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
