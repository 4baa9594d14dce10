#include "core/ui/BottomSheetDragModel.h"

#include <algorithm>
#include <cmath>

namespace vellora {

BottomSheetDragModel::BottomSheetDragModel(QObject* parent) : QObject(parent), clock_(kit::monotonicClock()) {}

void BottomSheetDragModel::setClock(Clock clock) { clock_ = std::move(clock); }

void BottomSheetDragModel::setSheetHeight(double height) {
  height = std::max(0.0, height);
  if (height == sheetHeight_) return;
  sheetHeight_ = height;
  emit sheetHeightChanged();
  setOffset(std::min(offset_, sheetHeight_));
}

void BottomSheetDragModel::dragStart(double pointerY) {
  pressed_ = true;
  startY_ = pointerY;
  startOffset_ = offset_;
  samples_ = {{clock_(), pointerY}};
}

void BottomSheetDragModel::dragMove(double pointerY) {
  if (!pressed_) return;
  // Until the pointer leaves the slop this is a tap, not a drag.
  if (!dragging_ && std::abs(pointerY - startY_) < kDragSlop) return;
  setDragging(true);
  const qint64 now = clock_();
  samples_.append({now, pointerY});
  // Only the last stretch of movement decides the release speed.
  while (samples_.size() > 2 && now - samples_.first().time > kVelocityWindowMs) samples_.removeFirst();
  setOffset(std::clamp(startOffset_ + pointerY - startY_, 0.0, sheetHeight_));
}

double BottomSheetDragModel::releaseVelocity() const {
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

void BottomSheetDragModel::dragEnd() {
  pressed_ = false;
  if (!dragging_) return;
  const double velocity = releaseVelocity();
  samples_.clear();
  setDragging(false);
  const bool flungDown = velocity > kFlingVelocity;
  const bool flungUp = velocity < -kFlingVelocity;
  const bool pastHalf = sheetHeight_ > 0 && offset_ > sheetHeight_ * kCloseShare;
  if (flungDown || (!flungUp && pastHalf)) {
    emit dismissRequested();
    return;
  }
  setOffset(0);
}

void BottomSheetDragModel::dragCancel() {
  pressed_ = false;
  if (!dragging_) return;
  samples_.clear();
  setDragging(false);
  setOffset(0);
}

void BottomSheetDragModel::setOffset(double offset) {
  if (offset == offset_) return;
  offset_ = offset;
  emit offsetChanged();
}

void BottomSheetDragModel::setDragging(bool dragging) {
  if (dragging == dragging_) return;
  dragging_ = dragging;
  emit draggingChanged();
}

}  // namespace vellora
