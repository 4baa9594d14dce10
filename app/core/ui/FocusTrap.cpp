#include "core/ui/FocusTrap.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace vellora {

namespace {

// The focus chain of a window is finite; the walk stops after this many steps even should it not close.
constexpr int kMaxChainSteps = 10000;

}  // namespace

FocusTrap::~FocusTrap() {
  if (active_) restore();
}

void FocusTrap::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  if (active_)
    remember();
  else
    restore();
  emit changed();
}

void FocusTrap::windowWatched() {
  // Filters installed later see events first: the newest trap decides.
  if (active_) remember();
}

void FocusTrap::remember() {
  QQuickWindow* shownIn = window();
  if (!shownIn || focusBefore_) return;
  QQuickItem* focused = shownIn->activeFocusItem();
  if (focused && !holds(focused) && focused != shownIn->contentItem()) focusBefore_ = focused;
}

void FocusTrap::restore() {
  QPointer<QQuickItem> before = focusBefore_;
  focusBefore_ = nullptr;
  if (!restoresFocus_ || !before || !before->window() || !before->isVisible()) return;
  // Only when the keyboard was still here: a trap whose target already handed the focus on leaves it there.
  QQuickItem* focused = before->window()->activeFocusItem();
  if (focused && focused != before->window()->contentItem() && !holds(focused)) return;
  before->forceActiveFocus(Qt::OtherFocusReason);
}

bool FocusTrap::holds(const QQuickItem* item) const {
  return target_ && item && (item == target_ || target_->isAncestorOf(item));
}

QQuickItem* FocusTrap::neighbour(QQuickItem* from, bool forward) const {
  if (!target_) return nullptr;
  QQuickItem* start = holds(from) ? from : target_.data();
  QQuickItem* candidate = start;
  for (int step = 0; step < kMaxChainSteps; ++step) {
    candidate = candidate->nextItemInFocusChain(forward);
    if (!candidate || candidate == start) break;
    if (candidate != target_ && holds(candidate)) return candidate;
  }
  return nullptr;
}

bool FocusTrap::moveFocus(bool forward) {
  if (!window()) return false;
  QQuickItem* next = neighbour(window()->activeFocusItem(), forward);
  if (!next) return false;
  next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

bool FocusTrap::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window() || !active_ || !target_ || !target_->isVisible() || event->type() != QEvent::KeyPress)
    return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  const bool backward =
      key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
  if (!backward && key->key() != Qt::Key_Tab) return false;
  // Taken even when nothing inside can take the focus: it must not walk to the page behind.
  moveFocus(!backward);
  return true;
}

}  // namespace vellora
