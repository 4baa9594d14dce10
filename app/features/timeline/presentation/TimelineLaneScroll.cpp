/*
 * Updates the scroll state, ignoring input that is not finite and reporting whether anything
 * changed.
 */
#include "features/timeline/presentation/TimelineLaneScroll.h"

#include <algorithm>
#include <cmath>

namespace vellora {

bool TimelineLaneScroll::setViewportHeight(double height) {
  if (!std::isfinite(height) || height < 0 || height == viewportHeight_) return false;
  viewportHeight_ = height;
  return true;
}

bool TimelineLaneScroll::setMobile(bool mobile) {
  if (mobile == mobile_) return false;
  mobile_ = mobile;
  return true;
}

bool TimelineLaneScroll::scrollBy(double dy) {
  if (!std::isfinite(dy)) return false;
  // Content shorter than the viewport would give a negative limit, and std::clamp needs its upper
  // bound to be no less than its lower one.
  const double bottom = std::max(0.0, contentHeight() - viewportHeight_);
  const double next = std::clamp(scrollY_ + dy, 0.0, bottom);
  if (next == scrollY_) return false;
  scrollY_ = next;
  return true;
}

}  // namespace vellora
