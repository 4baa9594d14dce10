#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QQuickPaintedItem>

namespace vellora {

// The hatching of an empty calendar cell: 1 px lines at 45°, falling to the right, 7 px apart horizontally, inside
// the item's rounded corners. It repaints only when its colour, corners or size change.
class HatchPattern : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  // The lines' colour, opacity included.
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
  // The corner radius the lines are cut to.
  Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)

 public:
  static constexpr int kSpacing = 7;

  explicit HatchPattern(QQuickItem* parent = nullptr);

  [[nodiscard]] QColor color() const { return color_; }
  void setColor(const QColor& color);
  [[nodiscard]] double radius() const { return radius_; }
  void setRadius(double radius);

  void paint(QPainter* painter) override;

 signals:
  void colorChanged();
  void radiusChanged();

 private:
  QColor color_;
  double radius_ = 0;
};

}  // namespace vellora
