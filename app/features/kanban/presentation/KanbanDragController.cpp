/*
 * Turns the pointer events of a card drag into state that QML reads, and scrolls two Flickables
 * from a timer while the pointer stays in an edge zone. `begin` opens a drag, `move` feeds each
 * pointer position to the KanbanDragMotion functions for the tilt and the scroll direction, and
 * `end` or `cancel` closes it through `stop`. The setters emit only on a real change. The timer
 * runs just while a scroll direction is set, and each `tick` turns the clock time since
 * `lastTick_` into a distance for `step`.
 */
#include "features/kanban/presentation/KanbanDragController.h"

#include <QElapsedTimer>

namespace vellora {

namespace {

KanbanDragController::Clock steadyClock() {
  // The init capture starts the timer once, when the clock is made, so each later call counts from
  // that same moment.
  return [started = [] {
    QElapsedTimer timer;
    timer.start();
    return timer;
  }()] { return started.elapsed(); };
}

}  // namespace

KanbanDragController::KanbanDragController(QObject* parent) : QObject(parent), clock_(steadyClock()) {
  timer_.setInterval(KanbanDragMotion::kScrollTickMs);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &KanbanDragController::tick);
}

void KanbanDragController::setClock(Clock clock) { clock_ = clock ? std::move(clock) : steadyClock(); }

void KanbanDragController::setHorizontalFlickable(QObject* flickable) {
  if (flickable == horizontal_) return;
  horizontal_ = flickable;
  emit flickablesChanged();
}

void KanbanDragController::setVerticalFlickable(QObject* flickable) {
  if (flickable == vertical_) return;
  vertical_ = flickable;
  emit flickablesChanged();
}

void KanbanDragController::begin(const KanbanCard& card, QPointF pointer) {
  // Runs before `card_` is replaced, so handlers of `cancelled` still read the old card.
  if (active_) cancel();
  card_ = card;
  active_ = true;
  pointer_ = pointer;
  setTilt(0);
  setHover(-1, -1);
  emit pointerChanged();
  emit activeChanged();
}

void KanbanDragController::move(QPointF pointer, QSizeF window) {
  if (!active_) return;
  // Must run before `pointer_` is overwritten, since the lean comes from the distance to the
  // previous position.
  setTilt(KanbanDragMotion::nextTilt(tilt_, pointer.x() - pointer_.x()));
  if (pointer != pointer_) {
    pointer_ = pointer;
    emit pointerChanged();
  }
  setScroll(KanbanDragMotion::edgeScroll(pointer, window));
}

void KanbanDragController::setHover(int column, int slot) {
  if (column < 0) slot = -1;
  if (column == hoverColumn_ && slot == hoverSlot_) return;
  hoverColumn_ = column;
  hoverSlot_ = slot;
  emit hoverChanged();
}

bool KanbanDragController::end() {
  if (!active_) return false;
  stop();
  return true;
}

void KanbanDragController::cancel() {
  if (!active_) return;
  // Cleared before `stop`, so that handlers of `activeChanged` find no target after a cancel,
  // whereas `end` leaves it in place.
  setHover(-1, -1);
  stop();
  emit cancelled();
}

void KanbanDragController::stop() {
  setScroll({});
  setTilt(0);
  active_ = false;
  emit activeChanged();
}

void KanbanDragController::setTilt(double tilt) {
  if (tilt == tilt_) return;
  tilt_ = tilt;
  emit tiltChanged();
}

void KanbanDragController::setScroll(KanbanDragMotion::EdgeScroll scroll) {
  if (scroll == scroll_) return;
  scroll_ = scroll;
  // A pointer that stays in its zone keeps the timer's rhythm: restarting it on every movement would hold the
  // scrolling back for as long as the pointer moves faster than a tick.
  if (scroll_ == KanbanDragMotion::EdgeScroll{}) {
    timer_.stop();
  } else {
    // Counts the first tick from now; an older `lastTick_` would include the idle time and make
    // the board jump.
    lastTick_ = clock_();
    timer_.start();
  }
  emit scrollDirectionChanged();
}

void KanbanDragController::tick() {
  const qint64 now = clock_();
  const double distance = KanbanDragMotion::scrollDistance(double(now - lastTick_));
  lastTick_ = now;
  const bool moved = scroll_.horizontal != 0 ? step(horizontal_, true, scroll_.horizontal, distance)
                                             : step(vertical_, false, scroll_.vertical, distance);
  if (moved) emit scrolled();
}

bool KanbanDragController::step(QObject* flickable, bool horizontal, int direction, double distance) {
  if (!flickable || direction == 0) return false;
  // A Flickable's own coordinates: its content starts at origin minus the leading margin and may be scrolled
  // until its far end, with the trailing margin, meets the view's.
  const char* content = horizontal ? "contentX" : "contentY";
  const double origin = flickable->property(horizontal ? "originX" : "originY").toDouble() -
                        flickable->property(horizontal ? "leftMargin" : "topMargin").toDouble();
  const double extent = flickable->property(horizontal ? "contentWidth" : "contentHeight").toDouble() +
                        flickable->property(horizontal ? "leftMargin" : "topMargin").toDouble() +
                        flickable->property(horizontal ? "rightMargin" : "bottomMargin").toDouble();
  const double view = flickable->property(horizontal ? "width" : "height").toDouble();
  const double offset = flickable->property(content).toDouble() - origin;
  // With origin -10, extent 1020 and view 400 the largest offset is 620: from contentX 605 (offset
  // 615) a distance of 10 is cut to 5, and contentX ends at 610.
  const double next = KanbanDragMotion::scrollStep(offset, direction, extent - view, distance);
  if (next == offset) return false;
  flickable->setProperty(content, origin + next);
  return true;
}

}  // namespace vellora
