#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QRectF>
#include <cstdint>
#include <optional>
#include <vector>

#include "features/timeline/presentation/TimelineThinBars.h"

namespace vellora {

// Paints the page's thin bars (TimelineThinBars) as plain rectangles into one image the size of the lane list's
// viewport, with no delegate or scene-graph node per bar: at a wide zoom thousands of bars are in view, each too
// narrow for a label, and a node each would make the renderer track thousands of moving regions. A pan, a zoom or
// a scroll repaints in C++; nothing in QML is evaluated per bar. Only the bars of the viewport's stretch are
// visited (a binary search in each row), each in colours blended once per status colour, and only the part of a
// bar that the next one in its row leaves uncovered is filled. The layer takes the pointer only over a bar, so a
// press between bars reaches the area below (a pan). It stands over the rows of thin bars in the viewport only;
// its coordinates are the viewport's less its own y.
class TimelineBarLayer : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  // The thin bars drawn, with their span, scale and scroll.
  Q_PROPERTY(vellora::TimelineThinBars* bars READ bars WRITE setBars NOTIFY barsChanged)
  // The colour a bar's status colour is laid over (the theme's surface), so that a bar is opaque.
  Q_PROPERTY(QColor surfaceColor READ surfaceColor WRITE setSurfaceColor NOTIFY surfaceColorChanged)
  // A drag that started on a thin bar runs: the layer keeps the pointer though the bar has left it (a dragged bar
  // has a delegate).
  Q_PROPERTY(bool holding READ holding WRITE setHolding NOTIFY holdingChanged)
  // The thin bars drawn (in view and near it).
  Q_PROPERTY(int barCount READ barCount NOTIFY barCountChanged)
  // The height of the lane list's viewport. The layer itself spans only the rows of thin bars in it (it sets its
  // own y and height), so that a frame composites no more than those rows.
  Q_PROPERTY(double viewportHeight READ viewportHeight WRITE setViewportHeight NOTIFY viewportHeightChanged)

 public:
  explicit TimelineBarLayer(QQuickItem* parent = nullptr);

  [[nodiscard]] TimelineThinBars* bars() const { return bars_; }
  void setBars(TimelineThinBars* bars);
  [[nodiscard]] QColor surfaceColor() const { return surfaceColor_; }
  void setSurfaceColor(const QColor& color);
  [[nodiscard]] bool holding() const { return holding_; }
  void setHolding(bool holding);
  [[nodiscard]] int barCount() const;
  [[nodiscard]] double viewportHeight() const { return viewportHeight_; }
  void setViewportHeight(double height);

  void paint(QPainter* painter) override;

  // The task of the thin bar drawn at (`x`, `y`) in the layer, the topmost where bars overlap; 0 for none.
  [[nodiscard]] Q_INVOKABLE qint64 taskAt(double x, double y) const;
  // Where the thin bar of `taskId` is drawn in the layer; empty when it is not a thin bar.
  [[nodiscard]] Q_INVOKABLE QRectF barRect(qint64 taskId) const;
  // Only a bar is the layer's, or anywhere while it holds a drag.
  [[nodiscard]] bool contains(const QPointF& point) const override;

  // Repaints asked for so far: one per change of what the layer draws, none for a change that leaves its bars,
  // the span, the scale and the scroll as they were (an agent renaming a thin bar's task).
  [[nodiscard]] int repaintCount() const { return repaintCount_; }
  // Bars filled by the last paint (each at most once, some only in part).
  [[nodiscard]] int paintedCount() const { return paintedCount_; }

  // A bar's border and fill over `surface`: the status colour at 60 % and 24 %, urgent red for the border, both
  // faded halfway into the surface for a done task, as a delegate at half opacity shows it.
  struct Colors {
    QRgb border = 0;
    QRgb fill = 0;
  };
  [[nodiscard]] static Colors colorsOf(QRgb color, bool urgent, bool done, QRgb surface);

 signals:
  void barsChanged();
  void surfaceColorChanged();
  void holdingChanged();
  void barCountChanged();
  void viewportHeightChanged();

 private:
  // Repaints when the placement differs from the one last painted (or asked for).
  void follow();
  void repaint();
  // Spans the rows of thin bars within the viewport.
  void fitRows();
  [[nodiscard]] const Colors& cachedColors(const TimelineThinBar& bar);

  QPointer<TimelineThinBars> bars_;
  std::optional<TimelineThinBars::Placement> painted_;
  int repaintCount_ = 0;
  int paintedCount_ = 0;
  QMetaObject::Connection placementConnection_;
  QMetaObject::Connection barsConnection_;
  QColor surfaceColor_ = Qt::white;
  double viewportHeight_ = 0;
  bool holding_ = false;
  // The colours of the status colours seen so far, over the current surface.
  struct CachedColors {
    QRgb color;
    bool urgent;
    bool done;
    Colors colors;
  };
  std::vector<CachedColors> colors_;
};

}  // namespace vellora
