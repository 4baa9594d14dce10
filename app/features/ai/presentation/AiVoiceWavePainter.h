#pragma once

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QQuickPaintedItem>

namespace vellora {

// The recording's waveform: one white vertical bar per level, oldest at the left, the newest brightest (alpha
// 120 to 255), each easeOut(level) × (height − 4) + 4 high and centred, 3 px wide with round caps. New levels do
// not repaint it; a change of `tick` (the button's animation frame) does.
class AiVoiceWavePainter : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QList<qreal> levels MEMBER levels_)
  Q_PROPERTY(double tick READ tick WRITE setTick NOTIFY tickChanged)

 public:
  explicit AiVoiceWavePainter(QQuickItem* parent = nullptr);

  [[nodiscard]] double tick() const { return tick_; }
  void setTick(double tick);
  void paint(QPainter* painter) override;

  // Bar `i` of `count` for `level` in an item of `size`: from (x, top) to (x, bottom), and its alpha.
  struct Bar {
    double x;
    double top;
    double bottom;
    int alpha;
  };
  [[nodiscard]] static Bar bar(int i, int count, double level, QSizeF size);

 signals:
  void tickChanged();

 private:
  QList<qreal> levels_;
  double tick_ = 0;
};

}  // namespace vellora
