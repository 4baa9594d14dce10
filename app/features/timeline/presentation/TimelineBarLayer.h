#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QRectF>
#include <cstdint>
#include <optional>

#include "features/timeline/presentation/TimelineScreenModel.h"

namespace vellora {

// Paints the page's thin bars (TimelineScreenModel::thinBars) as plain rectangles into one image the size of the
// lane list's viewport, with no delegate or scene-graph node per bar: at a wide zoom thousands of bars are in
// view, each too narrow for a label, and a node each would make the renderer track thousands of moving regions.
// A pan, a zoom or a scroll repaints in C++; nothing in QML is evaluated per bar. The layer takes the pointer only
// over a bar, so a press between bars reaches the area below (a pan). Its coordinates are the viewport's: a bar's
// row top minus the lane list's scroll.
class TimelineBarLayer : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  // The page whose thin bars are drawn, at its span and scale.
  Q_PROPERTY(vellora::TimelineScreenModel* page READ page WRITE setPage NOTIFY pageChanged)
  // The colour a bar's status colour is laid over (the theme's surface), so that a bar is opaque.
  Q_PROPERTY(QColor surfaceColor READ surfaceColor WRITE setSurfaceColor NOTIFY surfaceColorChanged)
  // A drag that started on a thin bar runs: the layer keeps the pointer though the bar has left it (a dragged bar
  // has a delegate).
  Q_PROPERTY(bool holding READ holding WRITE setHolding NOTIFY holdingChanged)
  // The thin bars drawn (in view and near it).
  Q_PROPERTY(int barCount READ barCount NOTIFY barCountChanged)

 public:
  explicit TimelineBarLayer(QQuickItem* parent = nullptr);

  [[nodiscard]] TimelineScreenModel* page() const { return page_; }
  void setPage(TimelineScreenModel* page);
  [[nodiscard]] QColor surfaceColor() const { return surfaceColor_; }
  void setSurfaceColor(const QColor& color);
  [[nodiscard]] bool holding() const { return holding_; }
  void setHolding(bool holding);
  [[nodiscard]] int barCount() const;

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

  // Where `bar` is drawn in the lane list while the span starts at `spanStartMs` at `pixelsPerDay`: 28 px high and
  // at least 6 px wide, as a bar delegate is.
  [[nodiscard]] static QRectF rectOf(const TimelineThinBar& bar, double spanStartMs, double pixelsPerDay);

 signals:
  void pageChanged();
  void surfaceColorChanged();
  void holdingChanged();
  void barCountChanged();

 private:
  // What places the bars in the layer besides the bars themselves.
  struct Placement {
    double startMs = 0;
    double pixelsPerDay = 0;
    double scrollY = 0;
    friend bool operator==(const Placement&, const Placement&) = default;
  };
  [[nodiscard]] Placement placement() const;
  // Repaints when the placement differs from the one last painted (or asked for).
  void follow();
  void repaint();

  QPointer<TimelineScreenModel> page_;
  std::optional<Placement> painted_;
  int repaintCount_ = 0;
  QMetaObject::Connection scaleConnection_;
  QMetaObject::Connection barsConnection_;
  QMetaObject::Connection scrollConnection_;
  QColor surfaceColor_ = Qt::white;
  bool holding_ = false;
};

}  // namespace vellora
