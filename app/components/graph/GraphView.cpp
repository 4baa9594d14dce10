/*
 * Draws a GraphController's simulation through a pan-and-zoom transform, and turns mouse, touch,
 * wheel and key input into changes of that transform or drags of nodes. Mouse and touch both run
 * through press, moveTo and release, with pointerId_ deciding which pointer may act, and
 * cancelPointer ends a gesture however it stops. wake starts the frame timer; onTick steps the
 * controller, redraws, and stops the timer once nothing moves. Painting and hit testing share pan_
 * and zoom_, so toView, toSimulation and paint must keep to the same formula.
 */
#include "components/graph/GraphView.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTouchEvent>
#include <algorithm>
#include <cmath>

namespace vellora {

namespace {

// The simulation's origin is the middle of the canvas: simulation (0, 0) is canvas (2500, 2500).
constexpr double kCanvasHalf = 2500;
// One notch of a mouse wheel (120) zooms by about 20 %.
constexpr double kWheelZoomBase = 1.0015;
// An arrow key pans by this many view pixels, with Shift by a third of the view; + and − zoom by a wheel notch.
constexpr double kKeyPanStep = 60;
// 1.0015^120 is about 1.197, so a key press and a wheel notch zoom nearly alike.
constexpr double kKeyZoomFactor = 1.2;

}  // namespace

GraphView::GraphView(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAcceptedMouseButtons(Qt::LeftButton);
  setAcceptHoverEvents(true);
  setAcceptTouchEvents(true);
  setAntialiasing(true);
  setCursor(Qt::ArrowCursor);
  setActiveFocusOnTab(true);
  // About one displayed frame; the view asks for no frames once the layout is idle.
  timer_.setInterval(16);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &GraphView::onTick);
  // A settled graph asks for no frames: a new theme's colours must ask for one.
  connect(this, &GraphView::colorsChanged, this, [this] { update(); });
}

GraphView::~GraphView() {
  // QObject would drop these connections only after the view's own members are gone.
  if (controller_) disconnect(controller_, nullptr, this, nullptr);
  timer_.stop();
}

void GraphView::setController(GraphController* controller) {
  if (controller == controller_) return;
  if (controller_) disconnect(controller_, nullptr, this, nullptr);
  controller_ = controller;
  if (controller_) {
    connect(controller_, &GraphController::changed, this, &GraphView::onControllerChanged);
    connect(controller_, &GraphController::stepped, this, [this] { update(); });
  }
  emit controllerChanged();
  // Called directly, since a controller set with work already waiting need not emit changed for
  // it.
  onControllerChanged();
}

void GraphView::setShowLabels(bool show) {
  if (show == showLabels_) return;
  showLabels_ = show;
  emit showLabelsChanged();
  update();
}

bool GraphView::shown() const { return isVisible() && window() && width() > 0 && height() > 0; }

void GraphView::onControllerChanged() {
  update();
  wake();
}

// Only starts the clock, and does so for a held node even when the controller is idle.
void GraphView::wake() {
  if (controller_ && shown() && (!controller_->idle() || dragged_)) timer_.start();
  updateRunning();
}

// runningShown_ is the last state announced, so starting a timer that already runs emits nothing.
// Call this after every start or stop.
void GraphView::updateRunning() {
  if (timer_.isActive() != runningShown_) {
    runningShown_ = timer_.isActive();
    emit runningChanged();
  }
}

void GraphView::onTick() {
  if (!controller_ || !shown()) {
    timer_.stop();
  } else {
    if (controller_->frame()) update();
    // Checked after the frame, so that a layout which this frame brought to rest stops the clock
    // in the same tick.
    if (controller_->idle() && !dragged_) timer_.stop();
  }
  updateRunning();
}

void GraphView::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickPaintedItem::itemChange(change, value);
  // shown() depends on the window as well as on visibility, so joining or leaving a scene counts
  // too.
  if (change != ItemVisibleHasChanged && change != ItemSceneChange) return;
  if (shown()) {
    wake();
  } else {
    // A hidden page costs nothing: no frames, and a drag in progress ends where it is.
    cancelPointer();
    setHovered({});
    timer_.stop();
    updateRunning();
  }
}

void GraphView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
  const bool sized = newGeometry.width() > 0 && newGeometry.height() > 0;
  if (!centered_ && sized) {
    centered_ = true;
    zoom_ = std::clamp(initialScale_, minScale_, maxScale_);
    // Puts the simulation's origin in the middle of the view: at 800 × 600 and zoom 0.3 the pan is
    // (400 - 750, 300 - 750) = (-350, -450).
    pan_ = QPointF(newGeometry.width() / 2 - kCanvasHalf * zoom_, newGeometry.height() / 2 - kCanvasHalf * zoom_);
    emit transformChanged();
  } else if (sized && newGeometry.size() != oldGeometry.size()) {
    // The point in the middle of the view stays there, and a graph that the new size leaves wholly outside the
    // view comes back to its middle.
    const QSizeF was = oldGeometry.size().expandedTo(QSizeF(0, 0));
    // Half the growth goes on each side: from 800 to 1000 wide, pan x gains 100 and what lay at
    // 400 lies at 500.
    pan_ += QPointF(newGeometry.width() - was.width(), newGeometry.height() - was.height()) / 2;
    // This changes pan_ without a signal, so it must come before the emit below.
    bringGraphIntoView();
    emit transformChanged();
    update();
  }
  wake();
}

// The test is on the box around all revealed nodes, so a view that lies in a gap between them
// still counts as showing the graph.
void GraphView::bringGraphIntoView() {
  if (!controller_) return;
  GraphBounds box;
  for (const GraphNodePtr& node : controller_->simulation().nodes)
    if (node->reveal > 0) box.include(node->position.dx, node->position.dy);
  if (box.empty) return;
  // Positions are node centres; the radius makes a node whose edge still shows count as in view.
  const double rim = GraphSimulation::kNodeRadius;
  const QRectF drawn = QRectF(toView({box.minX - rim, box.minY - rim}), toView({box.maxX + rim, box.maxY + rim}));
  if (drawn.intersects(QRectF(0, 0, width(), height()))) return;
  pan_ += QPointF(width() / 2, height() / 2) - drawn.center();
}

QPointF GraphView::toSimulation(const QPointF& viewPoint) const {
  return (viewPoint - pan_) / zoom_ - QPointF(kCanvasHalf, kCanvasHalf);
}

GraphVector GraphView::simulationPoint(const QPointF& viewPoint) const {
  const QPointF point = toSimulation(viewPoint);
  return {point.x(), point.y()};
}

QPointF GraphView::toView(const QPointF& simulationPoint) const {
  return (simulationPoint + QPointF(kCanvasHalf, kCanvasHalf)) * zoom_ + pan_;
}

QPointF GraphView::nodeViewPosition(const QString& id) const {
  const GraphNodePtr node = controller_ ? controller_->node(id) : nullptr;
  if (!node || node->reveal <= 0) return {};
  return toView({node->position.dx, node->position.dy});
}

void GraphView::zoomBy(double factor, const QPointF& viewPoint) {
  // Two fingers that meet give a factor of 0, which would otherwise jump to the smallest zoom.
  if (!std::isfinite(factor) || factor <= 0) return;
  const double next = std::clamp(zoom_ * factor, minScale_, maxScale_);
  if (next == zoom_) return;
  // The canvas point under viewPoint must stay there, so the pan is solved from it. From zoom 1
  // and pan 0, doubling about (100, 100) gives a pan of -100, and 100 × 2 - 100 is 100 again.
  const QPointF canvas = (viewPoint - pan_) / zoom_;
  zoom_ = next;
  pan_ = viewPoint - canvas * zoom_;
  emit transformChanged();
  update();
}

void GraphView::panBy(const QPointF& offset) {
  if (!std::isfinite(offset.x()) || !std::isfinite(offset.y()) || offset.isNull()) return;
  pan_ += offset;
  emit transformChanged();
  update();
}

void GraphView::paint(QPainter* painter) {
  if (!controller_) return;
  // The part of the canvas that the view covers, in canvas coordinates: the view's rectangle with
  // pan and zoom undone.
  const QRectF visible(-pan_ / zoom_, QSizeF(width(), height()) / zoom_);
  const GraphSimulation& simulation = controller_->simulation();
  const GraphPainter graph{simulation.nodes, simulation.edges, selectedId_, hoveredId_,
                           primaryColor_,    lineColor_,       showLabels_, &paintCache_};
  QPaintDevice* const device = painter->device();
  if (device && device->devType() != QInternal::Image && painter->deviceTransform().type() <= QTransform::TxTranslate) {
    // A pixmap (the software renderer's) cannot be drawn into directly: the frame is drawn into an image of the
    // view's, where the graph's own drawing reaches its pixels, and laid over it in one piece.
    const qreal ratio = device->devicePixelRatioF();
    const QSize size = (QSizeF(width(), height()) * ratio).toSize();
    if (frame_.size() != size) frame_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    // The ratio left from the last frame is cleared, because the scale below applies it; both
    // together would count it twice.
    frame_.setDevicePixelRatio(1);
    frame_.fill(Qt::transparent);
    QPainter into(&frame_);
    into.scale(ratio, ratio);
    // The last transform set applies first: canvas points are scaled by the zoom, then moved by
    // the pan, then scaled to device pixels.
    into.translate(pan_);
    into.scale(zoom_, zoom_);
    graph.paint(into, visible);
    into.end();
    // With the ratio back, an image 1600 pixels wide at ratio 2 covers 800 units of the view.
    frame_.setDevicePixelRatio(ratio);
    painter->drawImage(QPointF(0, 0), frame_);
    return;
  }
  painter->translate(pan_);
  painter->scale(zoom_, zoom_);
  graph.paint(*painter, visible);
}

void GraphView::press(const QPointF& at) {
  pressAt_ = lastAt_ = at;
  movedFar_ = false;
  panning_ = false;
  const GraphNodePtr node = controller_ ? controller_->hitTest(simulationPoint(at)) : nullptr;
  if (!node) {
    // A press beside the nodes pans and leaves the selection as it is.
    panning_ = true;
    return;
  }
  controller_->beginDrag(node);
  dragged_ = node;
  draggedId_ = selectedId_ = node->id;
  emit pointerChanged();
  update();
  // The clock may have stopped on an idle layout; dragged_ must be set before this for wake to
  // start it.
  wake();
}

void GraphView::moveTo(const QPointF& at) {
  // Measured from the press and kept until the next one, so a pointer that wanders off and returns
  // does not tap. The drag or pan itself starts at once, without waiting for this distance.
  if ((at - pressAt_).manhattanLength() > QGuiApplication::styleHints()->startDragDistance()) movedFar_ = true;
  if (dragged_ && controller_) {
    controller_->dragTo(dragged_, simulationPoint(at));
  } else if (panning_) {
    panBy(at - lastAt_);
  }
  lastAt_ = at;
}

void GraphView::release(const QPointF& at, bool tapped) {
  // The gesture ends before nodeTapped is emitted, so a handler finds no node dragged.
  cancelPointer();
  if (!tapped || !controller_) return;
  if (const GraphNodePtr node = controller_->hitTest(simulationPoint(at))) emit nodeTapped(node->data);
}

// Can be called again after a gesture has ended: without a dragged node it emits nothing. It
// leaves pointerId_ to the callers.
void GraphView::cancelPointer() {
  panning_ = false;
  pinchDistance_.reset();
  if (!dragged_) return;
  // Taken out of the member first, so that whatever endDrag or pointerChanged sets off already
  // finds no drag.
  const GraphNodePtr node = std::move(dragged_);
  dragged_.reset();
  draggedId_.clear();
  if (controller_) controller_->endDrag(node);
  emit pointerChanged();
}

void GraphView::mousePressEvent(QMouseEvent* event) {
  if (pointerId_) return;
  // A press on the graph gives it the keys, so that the arrows pan it from then on.
  forceActiveFocus(Qt::MouseFocusReason);
  pointerId_ = -1;
  press(event->position());
  event->accept();
}

void GraphView::mouseMoveEvent(QMouseEvent* event) {
  if (pointerId_ == -1) moveTo(event->position());
  hover(event->position());
}

void GraphView::mouseReleaseEvent(QMouseEvent* event) {
  if (pointerId_ != -1) return;
  pointerId_.reset();
  release(event->position(), !movedFar_);
}

// Losing the grab, for instance to a parent that starts to scroll, ends the gesture without a tap.
void GraphView::mouseUngrabEvent() {
  if (pointerId_ == -1) pointerId_.reset();
  cancelPointer();
}

void GraphView::touchEvent(QTouchEvent* event) {
  const QList<QEventPoint>& points = event->points();
  for (const QEventPoint& point : points) {
    switch (point.state()) {
      case QEventPoint::Pressed:
        if (!pointerId_) {
          pointerId_ = point.id();
          press(point.position());
        }
        break;
      case QEventPoint::Updated:
        // An empty pointerId_ equals no id, so only the finger that was taken moves things, and
        // not during a pinch.
        if (pointerId_ == point.id() && !pinchDistance_) moveTo(point.position());
        break;
      case QEventPoint::Released:
        if (pointerId_ == point.id()) {
          pointerId_.reset();
          release(point.position(), !movedFar_);
        }
        break;
      default:
        break;
    }
  }
  // Two fingers zoom about their centre, unless the first one holds a node: a second finger never takes a node.
  const bool pinching = !dragged_ && pointerId_ && points.size() >= 2 && points[0].state() != QEventPoint::Released &&
                        points[1].state() != QEventPoint::Released;
  if (pinching) {
    const QPointF a = points[0].position(), b = points[1].position();
    const double distance = std::hypot(a.x() - b.x(), a.y() - b.y());
    // The first event of a pinch only records the distance. Later ones zoom by the ratio: from 100
    // to 150 pixels apart is a factor of 1.5, while moving both fingers at an equal distance
    // changes nothing.
    if (pinchDistance_ && *pinchDistance_ > 0) zoomBy(distance / *pinchDistance_, (a + b) / 2);
    pinchDistance_ = distance;
    // When one finger lifts, the one left neither taps nor pans, so the canvas does not jump from
    // a stale lastAt_.
    movedFar_ = true;
    panning_ = false;
  } else {
    pinchDistance_.reset();
  }
  // After an ordinary release this finds little left to clear; on a cancel it ends the gesture
  // without a tap.
  if (event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel) {
    pointerId_.reset();
    cancelPointer();
  }
  event->accept();
}

void GraphView::touchUngrabEvent() {
  pointerId_.reset();
  cancelPointer();
}

void GraphView::hover(const QPointF& at) {
  const GraphNodePtr node = controller_ ? controller_->hitTest(simulationPoint(at)) : nullptr;
  setHovered(node ? node->id : QString());
}

void GraphView::setHovered(const QString& id) {
  if (id == hoveredId_) return;
  hoveredId_ = id;
  setCursor(id.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
  emit pointerChanged();
  update();
}

void GraphView::hoverMoveEvent(QHoverEvent* event) { hover(event->position()); }

void GraphView::hoverLeaveEvent(QHoverEvent*) { setHovered({}); }

void GraphView::wheelEvent(QWheelEvent* event) {
  // A zoom or pan now would slide the held node out from under the pointer.
  if (dragged_) return;
  const QPoint angle = event->angleDelta();
  if (angle.y() != 0) {
    // Powers make small turns add up: eight steps of 15 zoom as far as one of 120, and a turn back
    // undoes it within the limits.
    zoomBy(std::pow(kWheelZoomBase, angle.y()), event->position());
  } else if (!event->pixelDelta().isNull()) {
    panBy(event->pixelDelta());
  }
  event->accept();
}

void GraphView::keyPressEvent(QKeyEvent* event) {
  // Shift pans by a third of the view, so that a few presses cross a large graph.
  const bool far = event->modifiers() & Qt::ShiftModifier;
  const double across = far ? width() / 3 : kKeyPanStep;
  const double down = far ? height() / 3 : kKeyPanStep;
  const QPointF middle(width() / 2, height() / 2);
  switch (event->key()) {
    // The canvas moves the other way from the arrow, as the view moves over it.
    case Qt::Key_Left:
      panBy({across, 0});
      break;
    case Qt::Key_Right:
      panBy({-across, 0});
      break;
    case Qt::Key_Up:
      panBy({0, down});
      break;
    case Qt::Key_Down:
      panBy({0, -down});
      break;
    case Qt::Key_Plus:
    // On many keyboards + is Shift and =, so the bare key zooms in too.
    case Qt::Key_Equal:
      zoomBy(kKeyZoomFactor, middle);
      break;
    case Qt::Key_Minus:
      zoomBy(1 / kKeyZoomFactor, middle);
      break;
    default:
      // An ignored key goes on to the parent item.
      event->ignore();
      return;
  }
  event->accept();
}

}  // namespace vellora
