#include "core/ui/BottomSheetDragModel.h"

#include <algorithm>

namespace vellora {

BottomSheetDragModel::BottomSheetDragModel(QObject* parent) : QObject(parent) {}

void BottomSheetDragModel::setClock(Clock clock) { pointer_.setClock(std::move(clock)); }

void BottomSheetDragModel::setSheetHeight(double height) {
  height = std::max(0.0, height);
  if (height == sheetHeight_) return;
  sheetHeight_ = height;
  emit sheetHeightChanged();
  setOffset(std::min(offset_, sheetHeight_));
}

void BottomSheetDragModel::dragStart(double pointerY) {
  pointer_.press(pointerY);
  startOffset_ = offset_;
}

void BottomSheetDragModel::dragMove(double pointerY) {
  if (!pointer_.move(pointerY)) return;
  setDragging(true);
  setOffset(std::clamp(startOffset_ + pointerY - pointer_.pressY(), 0.0, sheetHeight_));
}

void BottomSheetDragModel::dragEnd() {
  if (!dragging_) {
    pointer_.reset();
    return;
  }
  const double velocity = releaseVelocity();
  pointer_.reset();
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
  pointer_.reset();
  if (!dragging_) return;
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
