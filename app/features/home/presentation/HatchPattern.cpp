/*
 * Paints diagonal lines clipped to a rounded rectangle; the setters request a repaint only when a
 * value differs.
 */
#include "features/home/presentation/HatchPattern.h"

#include <QPainter>
#include <QPainterPath>

namespace vellora {

HatchPattern::HatchPattern(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void HatchPattern::setColor(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  emit colorChanged();
  update();
}

void HatchPattern::setRadius(double radius) {
  if (radius == radius_) return;
  radius_ = radius;
  emit radiusChanged();
  update();
}

void HatchPattern::paint(QPainter* painter) {
  const double w = width();
  const double h = height();
  QPainterPath corners;
  corners.addRoundedRect(QRectF(0, 0, w, h), radius_, radius_);
  painter->setClipPath(corners);
  painter->setPen(QPen(color_, 1));
  // Starting at -h fills the lower left corner: with a height of 40, the line from x = -33 enters
  // the item at y = 33 and ends at x = 7.
  for (double x = -h; x < w; x += kSpacing) painter->drawLine(QPointF(x, 0), QPointF(x + h, h));
}

}  // namespace vellora
