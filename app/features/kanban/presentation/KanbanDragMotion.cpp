/*
 * Pure functions that turn pointer movement, pointer position and elapsed time into a card's tilt,
 * a scroll direction and a bounded scroll offset.
 */
#include "features/kanban/presentation/KanbanDragMotion.h"

#include <algorithm>
#include <cmath>

namespace vellora::KanbanDragMotion {

double nextTilt(double tilt, double dx) {
  if (std::abs(dx) < kTiltDeadZone) return tilt;
  return std::clamp(tilt + dx * kTiltPerPixel, -kMaxTilt, kMaxTilt);
}

EdgeScroll edgeScroll(QPointF pointer, QSizeF window) {
  if (pointer.x() < kEdgeZone) return {-1, 0};
  if (pointer.x() > window.width() - kEdgeZone) return {1, 0};
  if (pointer.y() < kEdgeZone) return {0, -1};
  if (pointer.y() > window.height() - kEdgeZone) return {0, 1};
  return {};
}

double scrollDistance(double elapsedMs) {
  // With 40 ms gone by this gives 10 * 40 / 16 = 25 px.
  return kScrollStep * std::clamp(elapsedMs, 0.0, double(kLongestScrollTickMs)) / kScrollTickMs;
}

double scrollStep(double offset, int direction, double maximum, double distance) {
  // Content shorter than its view gives a negative maximum; raised to 0, it leaves nothing to
  // scroll.
  maximum = std::max(0.0, maximum);
  if (direction < 0) return offset > 0 ? std::max(0.0, offset - distance) : offset;
  if (direction > 0) return offset < maximum ? std::min(maximum, offset + distance) : offset;
  return offset;
}

}  // namespace vellora::KanbanDragMotion
