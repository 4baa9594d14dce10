#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QTimer>

#include "components/graph/GraphController.h"
#include "components/graph/GraphPainter.h"

namespace vellora {

// The interactive view of a GraphController: it runs the controller once per frame while the layout moves and
// the view is shown (and not at all once it is idle or hidden), pans and zooms the 5000 × 5000 canvas, drags,
// hovers and taps nodes, and paints through GraphPainter. It is one item the size of its viewport that draws the
// canvas through its own pan-and-zoom transform. A new size keeps the point in the middle of the view there, and
// brings a graph that it would leave out of sight back into the middle. With the keyboard focus (a press on the view,
// or Tab), the arrow keys pan and + and − zoom about the middle of the view. A pan or a zoom only draws again: it never
// steps the layout or asks for frames of its own.
//
//   GraphView { controller: page.controller; showLabels: page.showLabels; onNodeTapped: data => open(data) }
class GraphView : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vellora::GraphController* controller READ controller WRITE setController NOTIFY controllerChanged)
  // Draws each node's full label under it.
  Q_PROPERTY(bool showLabels READ showLabels WRITE setShowLabels NOTIFY showLabelsChanged)
  Q_PROPERTY(double initialScale MEMBER initialScale_ NOTIFY scaleLimitsChanged)
  Q_PROPERTY(double minScale MEMBER minScale_ NOTIFY scaleLimitsChanged)
  Q_PROPERTY(double maxScale MEMBER maxScale_ NOTIFY scaleLimitsChanged)
  // The theme's primary colour (selection) and on-surface colour (edges).
  Q_PROPERTY(QColor primaryColor MEMBER primaryColor_ NOTIFY colorsChanged)
  Q_PROPERTY(QColor lineColor MEMBER lineColor_ NOTIFY colorsChanged)
  // The current zoom and the canvas offset in view pixels.
  Q_PROPERTY(double zoom READ zoom NOTIFY transformChanged)
  Q_PROPERTY(QPointF pan READ pan NOTIFY transformChanged)
  // True while the view asks for frames.
  Q_PROPERTY(bool running READ running NOTIFY runningChanged)
  // The ids of the hovered, selected and dragged node; empty for none.
  Q_PROPERTY(QString hoveredId READ hoveredId NOTIFY pointerChanged)
  Q_PROPERTY(QString selectedId READ selectedId NOTIFY pointerChanged)
  Q_PROPERTY(QString draggedId READ draggedId NOTIFY pointerChanged)

 public:
  explicit GraphView(QQuickItem* parent = nullptr);
  ~GraphView() override;

  [[nodiscard]] GraphController* controller() const { return controller_; }
  void setController(GraphController* controller);
  [[nodiscard]] bool showLabels() const { return showLabels_; }
  void setShowLabels(bool show);
  [[nodiscard]] double zoom() const { return zoom_; }
  [[nodiscard]] QPointF pan() const { return pan_; }
  [[nodiscard]] bool running() const { return timer_.isActive(); }
  [[nodiscard]] QString hoveredId() const { return hoveredId_; }
  [[nodiscard]] QString selectedId() const { return selectedId_; }
  [[nodiscard]] QString draggedId() const { return draggedId_; }

  // A point of the view in simulation coordinates, and back.
  [[nodiscard]] Q_INVOKABLE QPointF toSimulation(const QPointF& viewPoint) const;
  [[nodiscard]] Q_INVOKABLE QPointF toView(const QPointF& simulationPoint) const;
  // Where the node of `id` is drawn, in view coordinates; a null point when there is no such shown node.
  [[nodiscard]] Q_INVOKABLE QPointF nodeViewPosition(const QString& id) const;
  // Zooms by `factor` about `viewPoint`, within the zoom limits.
  Q_INVOKABLE void zoomBy(double factor, const QPointF& viewPoint);
  // Moves the canvas by `offset` view pixels.
  Q_INVOKABLE void panBy(const QPointF& offset);

  void paint(QPainter* painter) override;

 signals:
  void controllerChanged();
  void showLabelsChanged();
  void scaleLimitsChanged();
  void colorsChanged();
  void transformChanged();
  void runningChanged();
  void pointerChanged();
  // A node was tapped; `data` is its payload.
  void nodeTapped(const QVariant& data);

 protected:
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseUngrabEvent() override;
  void touchEvent(QTouchEvent* event) override;
  void touchUngrabEvent() override;
  void hoverMoveEvent(QHoverEvent* event) override;
  void hoverLeaveEvent(QHoverEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  [[nodiscard]] GraphVector simulationPoint(const QPointF& viewPoint) const;
  void onTick();
  void onControllerChanged();
  void wake();
  void updateRunning();
  [[nodiscard]] bool shown() const;
  void press(const QPointF& at);
  void moveTo(const QPointF& at);
  void release(const QPointF& at, bool tapped);
  void cancelPointer();
  void hover(const QPointF& at);
  void setHovered(const QString& id);
  // Moves the canvas so that the middle of the shown nodes' box lies in the middle of the view, when none of
  // them shows.
  void bringGraphIntoView();

  QPointer<GraphController> controller_;
  bool showLabels_ = false;
  double initialScale_ = 0.3;
  double minScale_ = 0.1;
  double maxScale_ = 4.0;
  QColor primaryColor_ = QColor(0xFF131112);
  QColor lineColor_ = QColor(0xFF131112);
  // The frame clock; active only while the controller has work and the view is shown.
  QTimer timer_;
  // view point = (simulation point + 2500) × zoom + pan
  double zoom_ = 1;
  QPointF pan_;
  bool centered_ = false;
  QString selectedId_;
  QString hoveredId_;
  QString draggedId_;
  // The one pointer that drags or pans: the mouse, or the first finger down (-1 for the mouse).
  std::optional<int> pointerId_;
  // The node under the pointer; the controller follows it by id when the graph is replaced meanwhile.
  GraphNodePtr dragged_;
  bool runningShown_ = false;
  QPointF pressAt_;
  QPointF lastAt_;
  bool movedFar_ = false;
  bool panning_ = false;
  // A pinch of two fingers while nothing is dragged: the fingers' last distance and centre.
  std::optional<double> pinchDistance_;
  GraphPaintCache paintCache_;
  // The frame drawn for a device whose pixels the painter cannot reach, kept across frames.
  QImage frame_;
};

}  // namespace vellora
