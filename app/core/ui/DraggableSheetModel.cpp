#include "core/ui/DraggableSheetModel.h"

#include <algorithm>

namespace vellora {

DraggableSheetModel::DraggableSheetModel(QObject* parent) : QObject(parent) {}

void DraggableSheetModel::setMinExtent(double extent) {
  if (extent == minExtent_) return;
  minExtent_ = extent;
  emit extentsChanged();
  emit extentChanged();
}

void DraggableSheetModel::setInitialExtent(double extent) {
  if (extent == initialExtent_) return;
  initialExtent_ = extent;
  emit extentsChanged();
  if (!dragged_) setExtent(extent);
}

void DraggableSheetModel::setMaxExtent(double extent) {
  if (extent == maxExtent_) return;
  maxExtent_ = extent;
  emit extentsChanged();
}

void DraggableSheetModel::setAvailableHeight(double height) {
  height = std::max(0.0, height);
  if (height == availableHeight_) return;
  availableHeight_ = height;
  emit availableHeightChanged();
  emit extentChanged();
}

double DraggableSheetModel::sheetHeight() const { return std::max(extent_, minExtent_) * availableHeight_; }

double DraggableSheetModel::dragOffset() const { return std::max(0.0, minExtent_ - extent_) * availableHeight_; }

void DraggableSheetModel::setScrollPosition(double position) {
  if (position == scrollPosition_) return;
  scrollPosition_ = position;
  emit scrollPositionChanged();
}

void DraggableSheetModel::setScrollRange(double range) {
  range = std::max(0.0, range);
  if (range == scrollRange_) return;
  scrollRange_ = range;
  emit scrollRangeChanged();
  // A list that can no longer scroll as far (a taller sheet, fewer rows) shows its end, not a gap below it.
  if (scrollPosition_ > scrollRange_) setScrollPosition(scrollRange_);
}

void DraggableSheetModel::scrollBy(double delta) {
  setScrollPosition(std::clamp(scrollPosition_ + delta, 0.0, scrollRange_));
}

void DraggableSheetModel::dragStart(double pointerY, bool overList) {
  pointer_.press(pointerY);
  overList_ = overList;
  lastY_ = pointerY;
}

void DraggableSheetModel::dragMove(double pointerY) {
  if (!pointer_.move(pointerY) || availableHeight_ <= 0) return;
  setDragging(true);
  dragged_ = true;
  double down = pointerY - lastY_;
  lastY_ = pointerY;
  if (down < 0) {
    // Up: the sheet grows to its maximum first; what is left scrolls the list.
    const double room = std::max(0.0, (maxExtent_ - extent_) * availableHeight_);
    const double grow = std::min(-down, room);
    // Reaching the maximum lands on it exactly, so that a fling there counts as at the maximum.
    setExtent(grow < room ? extent_ + grow / availableHeight_ : std::max(extent_, maxExtent_));
    // Growing the sheet made the list taller, which the view has told scrollRange by now.
    if (overList_) setScrollPosition(std::min(scrollPosition_ - down - grow, scrollRange_));
    return;
  }
  // Down: the list goes back to its start first; what is left shrinks the sheet.
  if (overList_) {
    const double back = std::clamp(down, 0.0, scrollPosition_);
    setScrollPosition(scrollPosition_ - back);
    down -= back;
  }
  setExtent(std::max(0.0, extent_ - down / availableHeight_));
}

void DraggableSheetModel::dragEnd() {
  if (!dragging_) {
    pointer_.reset();
    return;
  }
  const double velocity = pointer_.velocity();
  pointer_.reset();
  setDragging(false);
  const bool flungDown = velocity > PointerDragTracker::kFlingVelocity;
  const bool flungUp = velocity < -PointerDragTracker::kFlingVelocity;
  const bool listAtStart = !overList_ || scrollPosition_ <= 0;
  if (extent_ < minExtent_) {
    if (!flungUp) {
      emit dismissRequested();
      return;
    }
    setExtent(minExtent_);
  } else if (flungDown && listAtStart) {
    emit dismissRequested();
  } else if (flungUp && extent_ < maxExtent_) {
    setExtent(maxExtent_);
  } else if ((flungUp || flungDown) && overList_) {
    emit scrollFlung(velocity);
  }
}

void DraggableSheetModel::dragCancel() {
  pointer_.reset();
  if (!dragging_) return;
  setDragging(false);
  setExtent(std::clamp(extent_, minExtent_, maxExtent_));
}

void DraggableSheetModel::setExtent(double extent) {
  if (extent == extent_) return;
  extent_ = extent;
  emit extentChanged();
}

void DraggableSheetModel::setDragging(bool dragging) {
  if (dragging == dragging_) return;
  dragging_ = dragging;
  emit draggingChanged();
}

}  // namespace vellora
