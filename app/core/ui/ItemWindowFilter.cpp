/*
 * Every change of target or of the target's window runs rewatch(), which takes the filter off the
 * old window before it picks the next.
 */
#include "core/ui/ItemWindowFilter.h"

namespace vellora {

ItemWindowFilter::~ItemWindowFilter() {
  if (window_) window_->removeEventFilter(this);
}

void ItemWindowFilter::setTarget(QQuickItem* target) {
  if (target == target_) return;
  // Otherwise the previous target's window changes would still call rewatch().
  disconnect(windowConnection_);
  target_ = target;
  if (target_) windowConnection_ = connect(target_, &QQuickItem::windowChanged, this, [this] { rewatch(); });
  rewatch();
  emit changed();
}

void ItemWindowFilter::rewatch() {
  if (window_) window_->removeEventFilter(this);
  window_ = watching() && target_ ? target_->window() : nullptr;
  if (!window_) return;
  window_->installEventFilter(this);
  windowWatched();
}

}  // namespace vellora
