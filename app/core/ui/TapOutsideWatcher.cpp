#include "core/ui/TapOutsideWatcher.h"

#include <QMouseEvent>
#include <QQuickWindow>
#include <QTouchEvent>

namespace vellora {

void TapOutsideWatcher::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  rewatch();
  emit changed();
}

bool TapOutsideWatcher::isOutside(const QPointF& scenePosition) const {
  if (!target_) return false;
  return !target_->contains(target_->mapFromScene(scenePosition));
}

bool TapOutsideWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window() && active_) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin) {
      auto* pointer = static_cast<QPointerEvent*>(event);
      if (pointer->pointCount() > 0 && isOutside(pointer->point(0).scenePosition())) emit tappedOutside();
    }
  }
  return false;  // the press goes on to whatever it landed on
}

}  // namespace vellora
