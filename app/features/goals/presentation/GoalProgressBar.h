#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <vector>

namespace vellora {

// A goal's segmented bar: one equal segment per task in the given colours, 10 px high with fully rounded ends.
// The segments are painted side by side inside the rounded outline, so no two overlap (the colours may be
// translucent). One painted item whatever the number of tasks: a goal of hundreds costs one small image, painted
// again only when a colour changes.
class GoalProgressBar : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  // The segments' colours, in order.
  Q_PROPERTY(QVariantList colors READ colors WRITE setColors NOTIFY colorsChanged)

 public:
  explicit GoalProgressBar(QQuickItem* parent = nullptr);

  [[nodiscard]] QVariantList colors() const;
  void setColors(const QVariantList& colors);
  // How many times the bar was painted.
  [[nodiscard]] int paintCount() const { return paintCount_; }

  void paint(QPainter* painter) override;

 signals:
  void colorsChanged();

 private:
  std::vector<QColor> colors_;
  int paintCount_ = 0;
};

}  // namespace vellora
