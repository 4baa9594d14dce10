/*
 * Draws the waveform in two steps: setTick requests a repaint, and the paint that follows asks bar
 * for the geometry of each level stored at that moment.
 */
#include "features/ai/presentation/AiVoiceWavePainter.h"

#include <QPainter>
#include <cmath>

#include "features/ai/presentation/AiVoiceEasing.h"

namespace vellora {

AiVoiceWavePainter::AiVoiceWavePainter(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void AiVoiceWavePainter::setTick(double tick) {
  // Repaints on every frame, even when the levels stood still.
  tick_ = tick;
  emit tickChanged();
  update();
}

AiVoiceWavePainter::Bar AiVoiceWavePainter::bar(int i, int count, double level, QSizeF size) {
  const double h = aiVoiceEaseOut(level) * (size.height() - 4) + 4;
  const double x = size.width() / count * (i + 0.5);
  // With 18 bars, bar 0 gets 120, bar 1 gets 120 + 135 / 17, rounded to 128, and bar 17 gets 255.
  // The max keeps a lone bar from dividing by zero.
  const int alpha = static_cast<int>(std::lround(120 + 135.0 * i / std::max(1, count - 1)));
  return {x, (size.height() - h) / 2, (size.height() + h) / 2, alpha};
}

void AiVoiceWavePainter::paint(QPainter* painter) {
  painter->setRenderHint(QPainter::Antialiasing);
  const auto count = static_cast<int>(levels_.size());
  for (int i = 0; i < count; ++i) {
    const Bar b = bar(i, count, levels_[i], size());
    painter->setPen(QPen(QColor(255, 255, 255, b.alpha), 3, Qt::SolidLine, Qt::RoundCap));
    painter->drawLine(QPointF(b.x, b.top), QPointF(b.x, b.bottom));
  }
}

}  // namespace vellora
