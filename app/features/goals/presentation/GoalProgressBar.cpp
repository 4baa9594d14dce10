#include "features/goals/presentation/GoalProgressBar.h"

#include <QPainter>
#include <QPainterPath>

namespace vellora {

GoalProgressBar::GoalProgressBar(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  setImplicitHeight(10);
  connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
  connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

QVariantList GoalProgressBar::colors() const {
  QVariantList list;
  list.reserve(qsizetype(colors_.size()));
  for (const QColor& color : colors_) list.append(color);
  return list;
}

void GoalProgressBar::setColors(const QVariantList& colors) {
  std::vector<QColor> next;
  next.reserve(std::size_t(colors.size()));
  for (const QVariant& color : colors) next.push_back(color.value<QColor>());
  if (next == colors_) return;
  colors_ = std::move(next);
  emit colorsChanged();
  update();
}

void GoalProgressBar::paint(QPainter* painter) {
  ++paintCount_;
  if (colors_.empty() || width() <= 0 || height() <= 0) return;
  painter->setRenderHint(QPainter::Antialiasing);
  QPainterPath outline;
  outline.addRoundedRect(QRectF(0, 0, width(), height()), height() / 2, height() / 2);
  painter->setClipPath(outline);
  const double segment = width() / double(colors_.size());
  for (std::size_t i = 0; i < colors_.size(); ++i) {
    // Each segment ends where the next begins, on the same fractional x, so no seam and no overlap shows.
    const double left = double(i) * segment;
    const double right = i + 1 == colors_.size() ? width() : double(i + 1) * segment;
    painter->fillRect(QRectF(left, 0, right - left, height()), colors_[i]);
  }
}

}  // namespace vellora
