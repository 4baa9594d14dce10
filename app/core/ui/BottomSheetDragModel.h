#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>

#include "core/ui/PointerDragTracker.h"

namespace vellora {

// Dragging a bottom sheet down to close it. Once the pointer has moved 8 px (less is a tap), the sheet follows it
// downward (never above its resting place); on release it closes when flung down faster than 700 px/s, or when it was
// let go more than half of its height down without an upward fling; otherwise it settles back. Taps, flings and the
// release speed are told apart by PointerDragTracker. Positions are the pointer's y in any fixed coordinates; times
// come from a monotonic clock in milliseconds.
//
//   BottomSheetDragModel { id: drag; sheetHeight: panel.height; onDismissRequested: route.dismiss() }
//   MouseArea { onPressed: m => drag.dragStart(mapToItem(null, m.x, m.y).y); onReleased: drag.dragEnd()
//               onPositionChanged: m => drag.dragMove(mapToItem(null, m.x, m.y).y); onCanceled: drag.dragCancel() }
//   panel.y: restingY + drag.offset
class BottomSheetDragModel : public QObject {
  Q_OBJECT
  QML_ELEMENT

  // The sheet's height: the distance that moves it fully out.
  Q_PROPERTY(double sheetHeight READ sheetHeight WRITE setSheetHeight NOTIFY sheetHeightChanged)
  // How far the sheet is drawn below its resting place, 0..sheetHeight.
  Q_PROPERTY(double offset READ offset NOTIFY offsetChanged)
  // A drag is under way (the view should not animate the offset then).
  Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)

 public:
  using Clock = kit::Clock;
  // A release faster than this (logical px per second) flings the sheet: down closes it, up keeps it.
  static constexpr double kFlingVelocity = PointerDragTracker::kFlingVelocity;
  // Let go slower than a fling, the sheet closes when more than this share of it is below its resting place.
  static constexpr double kCloseShare = 0.5;

  explicit BottomSheetDragModel(QObject* parent = nullptr);
  // For tests and screens with their own time source.
  void setClock(Clock clock);

  [[nodiscard]] double sheetHeight() const { return sheetHeight_; }
  void setSheetHeight(double height);
  [[nodiscard]] double offset() const { return offset_; }
  [[nodiscard]] bool dragging() const { return dragging_; }

  // The pointer went down on the sheet at `pointerY`.
  Q_INVOKABLE void dragStart(double pointerY);
  Q_INVOKABLE void dragMove(double pointerY);
  // The pointer was released: closes (dismissRequested) or settles back to offset 0.
  Q_INVOKABLE void dragEnd();
  // The drag was taken away (another control grabbed the pointer): settles back.
  Q_INVOKABLE void dragCancel();

  // The downward speed of the pointer at the present time, in px/s (negative when moving up).
  [[nodiscard]] double releaseVelocity() const { return pointer_.velocity(); }

 signals:
  void sheetHeightChanged();
  void offsetChanged();
  void draggingChanged();
  // The drag decided to close the sheet.
  void dismissRequested();

 private:
  void setOffset(double offset);
  void setDragging(bool dragging);

  PointerDragTracker pointer_;
  double sheetHeight_ = 0;
  double offset_ = 0;
  bool dragging_ = false;
  double startOffset_ = 0;
};

}  // namespace vellora
