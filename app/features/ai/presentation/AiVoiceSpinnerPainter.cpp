#include "features/ai/presentation/AiVoiceSpinnerPainter.h"

#include <QConicalGradient>
#include <QPainter>

namespace vellora {

AiVoiceSpinnerPainter::AiVoiceSpinnerPainter(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void AiVoiceSpinnerPainter::setTick(double tick) {
  if (tick == tick_) return;
  tick_ = tick;
  emit tickChanged();
  update();
}

void AiVoiceSpinnerPainter::paint(QPainter* painter) {
  painter->setRenderHint(QPainter::Antialiasing);
  const QRectF square = QRectF(QPointF(0, 0), size()).adjusted(2, 2, -2, -2);
  // Angles grow clockwise from 3 o'clock on screen; Qt's arcs and conical gradients count counter-clockwise.
  const double startDegrees = tick_ * 360.0;
  // The gradient runs counter-clockwise from the start and the arc clockwise, so the arc's tail sits at the
  // gradient's end (transparent) and its head, three quarters of a turn on, at its first quarter (white).
  QConicalGradient along(square.center(), -startDegrees);
  along.setColorAt(0, QColor(255, 255, 255, 0));
  along.setColorAt(0.25, QColor(255, 255, 255, 255));
  along.setColorAt(1, QColor(255, 255, 255, 0));
  painter->setPen(QPen(QBrush(along), 3, Qt::SolidLine, Qt::RoundCap));
  painter->drawArc(square, static_cast<int>(-startDegrees * 16), static_cast<int>(-270 * 16));
}

}  // namespace vellora
