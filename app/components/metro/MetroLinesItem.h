#pragma once

#include <QtQml/qqmlregistration.h>

#include <QPointer>
#include <QQuickPaintedItem>

#include "components/metro/MetroMapModel.h"

namespace vellora {

// Paints a metro map's lines: one cubic curve per line, 5 px with round caps, leaving and entering along the
// map's orientation; a line into an open station at 45 % of its colour's strength.
class MetroLinesItem : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  // The drawing whose lines are painted; it repaints after every new layout.
  Q_PROPERTY(vellora::MetroMapModel* map READ map WRITE setMap NOTIFY mapChanged)

 public:
  explicit MetroLinesItem(QQuickItem* parent = nullptr);

  [[nodiscard]] MetroMapModel* map() const { return map_; }
  void setMap(MetroMapModel* map);

  void paint(QPainter* painter) override;

 signals:
  void mapChanged();

 private:
  QPointer<MetroMapModel> map_;
};

}  // namespace vellora
