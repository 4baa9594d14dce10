#include "components/metro/MetroLinesItem.h"

#include <QPainter>
#include <QPainterPath>

namespace vellora {

MetroLinesItem::MetroLinesItem(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void MetroLinesItem::setMap(MetroMapModel* map) {
  if (map == map_) return;
  if (map_) disconnect(map_, nullptr, this, nullptr);
  map_ = map;
  if (map) connect(map, &MetroMapModel::laidOut, this, [this] { update(); });
  emit mapChanged();
  update();
}

void MetroLinesItem::paint(QPainter* painter) {
  if (!map_) return;
  painter->setRenderHint(QPainter::Antialiasing);
  const bool horizontal = map_->horizontal();
  for (const MetroLine& line : map_->lines()) {
    QPainterPath path(line.start);
    if (horizontal) {
      const double middle = (line.start.x() + line.end.x()) / 2;
      path.cubicTo(QPointF(middle, line.start.y()), QPointF(middle, line.end.y()), line.end);
    } else {
      const double middle = (line.start.y() + line.end.y()) / 2;
      path.cubicTo(QPointF(line.start.x(), middle), QPointF(line.end.x(), middle), line.end);
    }
    QColor color = line.color;
    if (!line.done) color.setAlphaF(0.45f);
    painter->setPen(QPen(color, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
  }
}

}  // namespace vellora
