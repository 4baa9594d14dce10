/*
 * Paints the pill back to front: rings, glow, black shadow, then the gradient fill that covers
 * their middle. A property change emits one common signal, which schedules a repaint. The glow is
 * blurred anew on each paint because it follows the breath and the colour, while the black shadow
 * is kept until the item's size changes.
 */
#include "features/ai/presentation/AiVoiceBodyPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <vector>

#include "features/ai/presentation/AiVoiceEasing.h"

namespace vellora {

namespace {

// One pass of a box blur of `radius` along rows (or columns) of a premultiplied image.
void boxBlur(QImage& image, int radius, bool horizontal) {
  const int width = image.width();
  const int height = image.height();
  const int lines = horizontal ? height : width;
  const int length = horizontal ? width : height;
  // The line is copied because results are written in place, while the running sum must still
  // subtract the original pixels.
  std::vector<QRgb> line(static_cast<std::size_t>(length));
  const int window = 2 * radius + 1;
  for (int l = 0; l < lines; ++l) {
    const auto at = [&](int i) -> QRgb& {
      return reinterpret_cast<QRgb*>(image.scanLine(horizontal ? l : i))[horizontal ? i : l];
    };
    for (int i = 0; i < length; ++i) line[static_cast<std::size_t>(i)] = at(i);
    int sum[4] = {0, 0, 0, 0};
    const auto add = [&](int i, int sign) {
      // Pixels beyond the ends count as transparent; since the divisor stays the full window, the
      // image fades out at its borders.
      if (i < 0 || i >= length) return;
      const QRgb p = line[static_cast<std::size_t>(i)];
      sum[0] += sign * qAlpha(p);
      sum[1] += sign * qRed(p);
      sum[2] += sign * qGreen(p);
      sum[3] += sign * qBlue(p);
    };
    // Loads all but the last pixel of the first window. With radius 2 that is -2 to 1; step 0 adds
    // pixel 2, averages five and then drops -2, so the cost per pixel does not grow with the
    // radius.
    for (int i = -radius; i < radius; ++i) add(i, 1);
    for (int i = 0; i < length; ++i) {
      add(i + radius, 1);
      // All four channels are averaged alike, so no colour exceeds its alpha and the pixel stays
      // validly premultiplied.
      at(i) = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
      add(i - radius, -1);
    }
  }
}

}  // namespace

AiVoiceBodyPainter::AiVoiceBodyPainter(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  connect(this, &AiVoiceBodyPainter::changed, this, [this] { update(); });
}

double AiVoiceBodyPainter::rippleReach(int i, double tick, double level) {
  // The remainder wraps each ring to its start: ring 2 at tick 0.5 is at 1.167, so 0.167 of its
  // way.
  const double m = std::fmod(i / 3.0 + tick, 1.0);
  return aiVoiceEaseOut(m) * (26 * level + 18);
}

int AiVoiceBodyPainter::rippleAlpha(int i, double tick) {
  const double m = std::fmod(i / 3.0 + tick, 1.0);
  // The alpha falls from 110 to 0 as the ring grows, which hides its jump back; halfway it is
  // 27.5, rounded to 28.
  return static_cast<int>(std::lround(110 * (1 - m) * (1 - m)));
}

QImage AiVoiceBodyPainter::shadow(const QRectF& body, const QColor& color, double spread, QPointF offset,
                                  double blur) const {
  // Drawn at half resolution and scaled up: a blurred edge has no detail to lose. The blur's sigma follows the
  // usual blur-radius convention (radius × 0.57735 + 0.5); three box passes of radius sigma approach a gaussian.
  constexpr double kScale = 0.5;
  const double sigma = blur * 0.57735 + 0.5;
  // Rounding up keeps the last column of an odd width: 101 becomes 51.
  const QSize size(static_cast<int>(std::ceil(width() * kScale)), static_cast<int>(std::ceil(height() * kScale)));
  if (size.isEmpty()) return {};
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    // This painter must be gone before the blur writes to the pixels directly, hence the inner
    // block.
    QPainter shape(&image);
    shape.setRenderHint(QPainter::Antialiasing);
    shape.scale(kScale, kScale);
    const QRectF rect = body.adjusted(-spread, -spread, spread, spread).translated(offset);
    shape.setPen(Qt::NoPen);
    shape.setBrush(color);
    shape.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
  }
  // The sigma is halved along with the image: a blur of 16 gives about 9.74, then 4.87, so radius
  // 5. At least 1 keeps some blur.
  const int radius = std::max(1, static_cast<int>(std::lround(sigma * kScale)));
  for (int pass = 0; pass < 3; ++pass) {
    boxBlur(image, radius, true);
    boxBlur(image, radius, false);
  }
  return image;
}

void AiVoiceBodyPainter::paint(QPainter* painter) {
  if (bodyWidth_ <= 0 || bodyHeight_ <= 0) return;
  painter->setRenderHint(QPainter::Antialiasing);
  const QRectF body(margin_, margin_, bodyWidth_, bodyHeight_);
  const double radius = bodyHeight_ / 2;

  if (rippling_) {
    for (int i = 0; i < 3; ++i) {
      const double d = rippleReach(i, tick_, level_);
      QColor ring = glow_;
      ring.setAlpha(rippleAlpha(i, tick_));
      painter->setPen(QPen(ring, 2));
      painter->setBrush(Qt::NoBrush);
      painter->drawRoundedRect(body.adjusted(-d, -d, d, d), radius + d, radius + d);
    }
  }

  QColor glow = glow_;
  glow.setAlpha(std::clamp(glowAlpha_, 0, 255));
  const QRectF whole(0, 0, width(), height());
  painter->save();
  // Smooths the enlargement of the half-size shadows; save and restore keep the hint to these two
  // images.
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->drawImage(whole, shadow(body, glow, 3 * breath_ + 1, QPointF(0, 8), 12 * breath_ + 24));
  if (blackShadowFor_ != size()) {
    blackShadow_ = shadow(body, QColor(0, 0, 0, 60), 0, QPointF(0, 6), 16);
    blackShadowFor_ = size();
  }
  painter->drawImage(whole, blackShadow_);
  painter->restore();

  QLinearGradient fill(body.topLeft(), body.bottomRight());
  fill.setColorAt(0, light_);
  fill.setColorAt(1, dark_);
  painter->setPen(Qt::NoPen);
  painter->setBrush(fill);
  painter->drawRoundedRect(body, radius, radius);
}

}  // namespace vellora
