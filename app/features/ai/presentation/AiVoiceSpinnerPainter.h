#pragma once

#include <QtQml/qqmlregistration.h>

#include <QQuickPaintedItem>

namespace vellora {

// The working stage's spinner: inside the item shrunk by 2 px, an arc from the angle tick × 2π over three
// quarters of a turn, 3 px with round caps, shaded from transparent white to white along the arc. It repaints
// only when `tick` changes.
class AiVoiceSpinnerPainter : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double tick READ tick WRITE setTick NOTIFY tickChanged)

 public:
  explicit AiVoiceSpinnerPainter(QQuickItem* parent = nullptr);

  [[nodiscard]] double tick() const { return tick_; }
  void setTick(double tick);
  void paint(QPainter* painter) override;

 signals:
  void tickChanged();

 private:
  double tick_ = 0;
};

}  // namespace vellora
