#include "core/ui/PointerDragTracker.h"

#include <algorithm>
#include <cmath>

namespace vellora {

void PointerDragTracker::press(double pointerY) {
  pressed_ = true;
  dragging_ = false;
  pressY_ = pointerY;
  samples_ = {{clock_(), pointerY}};
}

bool PointerDragTracker::move(double pointerY) {
  if (!pressed_) return false;
  // Until the pointer leaves the slop this is a tap, not a drag.
  if (!dragging_ && std::abs(pointerY - pressY_) < kDragSlop) return false;
  dragging_ = true;
  const qint64 now = clock_();
  samples_.append({now, pointerY});
  // Only the last stretch of movement decides the release speed.
  while (samples_.size() > 2 && now - samples_.first().time > kVelocityWindowMs) samples_.removeFirst();
  return true;
}

void PointerDragTracker::reset() {
  pressed_ = false;
  dragging_ = false;
  samples_.clear();
}

double PointerDragTracker::velocity() const {
  if (samples_.size() < 2) return 0;
  const qint64 now = clock_();
  const Sample& last = samples_.last();
  if (now - last.time > kRestingMs) return 0;
  // The oldest sample still inside the window before the last one.
  auto first = std::find_if(samples_.cbegin(), samples_.cend(),
                            [&](const Sample& s) { return last.time - s.time <= kVelocityWindowMs; });
  if (first == samples_.cend() - 1) first = samples_.cend() - 2;
  // Events delivered within the same millisecond still give a finite speed.
  const double seconds = std::max<qint64>(last.time - first->time, 1) / 1000.0;
  return (last.y - first->y) / seconds;
}

}  // namespace vellora
