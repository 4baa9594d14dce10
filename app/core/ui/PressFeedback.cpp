#include "core/ui/PressFeedback.h"

namespace vellora {

PressFeedback::PressFeedback(QObject* parent) : QObject(parent) {}

void PressFeedback::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // A control disabled under the pointer must not stay down: its release would never be delivered.
  if (!enabled_) pressed_ = false;
  emit changed();
}

void PressFeedback::setHasShadow(bool hasShadow) {
  if (hasShadow == hasShadow_) return;
  hasShadow_ = hasShadow;
  emit changed();
}

int PressFeedback::cursorShape() const { return enabled_ ? Qt::PointingHandCursor : Qt::ArrowCursor; }

void PressFeedback::setPressed(bool pressed) {
  if (pressed == pressed_) return;
  pressed_ = pressed;
  emit changed();
}

void PressFeedback::pointerDown() {
  if (enabled_) setPressed(true);
}

void PressFeedback::pointerUp() { setPressed(false); }

void PressFeedback::pointerCancel() { setPressed(false); }

void PressFeedback::hoverEnter() {
  if (hovered_) return;
  hovered_ = true;
  emit changed();
}

void PressFeedback::hoverLeave() {
  if (!hovered_) return;
  hovered_ = false;
  emit changed();
}

void PressFeedback::tap() {
  if (enabled_) emit tapped();
}

}  // namespace vellora
