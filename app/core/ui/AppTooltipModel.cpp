#include "core/ui/AppTooltipModel.h"

#include "core/ui/OverlayGeometry.h"

namespace vellora {

AppTooltipModel::AppTooltipModel(QObject* parent) : QObject(parent), clock_(kit::monotonicClock()) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &AppTooltipModel::tick);
}

void AppTooltipModel::setClock(Clock clock) {
  clock_ = std::move(clock);
  ownClock_ = false;
  timer_.stop();
}

void AppTooltipModel::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  emit textChanged();
  if (text_.isEmpty()) {
    schedule(Pending::none, 0);
    setVisible(false);
  }
}

void AppTooltipModel::hoverEnter() {
  hovered_ = true;
  if (!visible_ && !down_ && !text_.isEmpty()) schedule(Pending::hoverShow, hoverDelay_);
}

void AppTooltipModel::hoverLeave() {
  hovered_ = false;
  // A press that leaves the control is no long press of it.
  if (pending_ == Pending::hoverShow || pending_ == Pending::longPress) schedule(Pending::none, 0);
  // A tooltip of a long press stays its time; one shown by hovering goes with the pointer.
  if (!shownForATime_) setVisible(false);
}

void AppTooltipModel::pointerDown() {
  down_ = true;
  setTapSwallowed(false);
  shownForATime_ = false;
  setVisible(false);
  if (!text_.isEmpty()) schedule(Pending::longPress, kLongPressMs);
}

void AppTooltipModel::pointerUp() {
  if (!down_) return;
  down_ = false;
  if (pending_ == Pending::longPress) schedule(Pending::none, 0);
  if (shownForATime_) schedule(Pending::hide, kLongPressShowMs);
}

void AppTooltipModel::showFor(int ms) {
  if (text_.isEmpty()) return;
  shownForATime_ = true;
  setVisible(true);
  schedule(Pending::hide, ms);
}

void AppTooltipModel::hide() {
  schedule(Pending::none, 0);
  shownForATime_ = false;
  setVisible(false);
}

void AppTooltipModel::tick() {
  if (pending_ == Pending::none || clock_() < due_) {
    // Woken early (a timer's coarse precision): sleep again until the deadline.
    if (pending_ != Pending::none && ownClock_) timer_.start(int(due_ - clock_()));
    return;
  }
  const Pending due = pending_;
  pending_ = Pending::none;
  switch (due) {
    case Pending::hoverShow:
      setVisible(true);
      break;
    case Pending::longPress:
      shownForATime_ = true;
      setTapSwallowed(true);
      setVisible(true);
      break;
    case Pending::hide:
      shownForATime_ = false;
      setVisible(false);
      break;
    case Pending::none:
      break;
  }
}

QPointF AppTooltipModel::position(const QRectF& anchor, const QSizeF& tooltip, const QSizeF& layer) {
  return overlay::tooltipPosition(anchor, tooltip, layer);
}

void AppTooltipModel::schedule(Pending what, qint64 delayMs) {
  pending_ = what;
  due_ = clock_() + delayMs;
  if (!ownClock_) return;
  if (what == Pending::none) {
    timer_.stop();
  } else {
    timer_.start(int(delayMs));
  }
}

void AppTooltipModel::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  emit visibleChanged();
}

void AppTooltipModel::setTapSwallowed(bool swallowed) {
  if (swallowed == tapSwallowed_) return;
  tapSwallowed_ = swallowed;
  emit tapSwallowedChanged();
}

}  // namespace vellora
