#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>

#include "core/ui/PointerDragTracker.h"

namespace vellora {

// A sheet standing at the bottom of its space that the user drags taller or shorter, between `minExtent` and
// `maxExtent` of the available height (fractions); it opens at `initialExtent`. A drag may hold a list inside the
// sheet: dragging up grows the sheet to its maximum before the list scrolls, dragging down scrolls the list back
// to its start before the sheet shrinks. A drag that does not start over the list only moves the sheet.
//
// Let go, the sheet
//  - closes (dismissRequested) when it is below its minimum, unless flung up (then it settles at the minimum), or
//    when flung down faster than 700 px/s with its list at the start;
//  - grows to its maximum when flung up from below it;
//  - otherwise stays where it was let go, and a fling carries on in the list (scrollFlung).
// A press that moves less than 8 px is a tap and moves nothing; taps, flings and speeds are PointerDragTracker's.
// Below its minimum the sheet keeps its minimum height and is drawn `dragOffset` px lower, so its content never
// squeezes. Positions are the pointer's y in any fixed coordinates (the window's, which does not move with the
// sheet).
//
//   DraggableSheetModel { id: sheet; availableHeight: host.height; scrollRange: list.contentHeight - list.height
//                         scrollPosition: list.contentY - list.originY; onDismissRequested: route.dismiss() }
//   panel.height: sheet.sheetHeight; panel.y: host.height - sheet.sheetHeight + sheet.dragOffset
class DraggableSheetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT

  // The smallest extent a release keeps, as a fraction of the available height; less closes the sheet.
  Q_PROPERTY(double minExtent READ minExtent WRITE setMinExtent NOTIFY extentsChanged)
  // The extent the sheet opens at (until the first drag, setting it moves the sheet there).
  Q_PROPERTY(double initialExtent READ initialExtent WRITE setInitialExtent NOTIFY extentsChanged)
  // The largest extent; dragging further up scrolls the list instead, or stops.
  Q_PROPERTY(double maxExtent READ maxExtent WRITE setMaxExtent NOTIFY extentsChanged)
  // The height the extents are fractions of, in logical px.
  Q_PROPERTY(double availableHeight READ availableHeight WRITE setAvailableHeight NOTIFY availableHeightChanged)
  // How much of the available height the sheet covers now, 0..maxExtent (below minExtent only during a drag).
  Q_PROPERTY(double extent READ extent NOTIFY extentChanged)
  // The sheet's height in px: its extent, never less than its minimum.
  Q_PROPERTY(double sheetHeight READ sheetHeight NOTIFY extentChanged)
  // How far below its minimum height the sheet is drawn while dragged under it, in px.
  Q_PROPERTY(double dragOffset READ dragOffset NOTIFY extentChanged)
  // A drag is under way (the view should not animate the sheet then).
  Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)
  // How far the list inside is scrolled from its start, in px. The view keeps it up to date; during a drag over
  // the list the model moves it and the view follows.
  Q_PROPERTY(double scrollPosition READ scrollPosition WRITE setScrollPosition NOTIFY scrollPositionChanged)
  // How far the list can scroll (its content less its height), in px; 0 without a list. A list scrolled further
  // than a new range is brought back to its end.
  Q_PROPERTY(double scrollRange READ scrollRange WRITE setScrollRange NOTIFY scrollRangeChanged)

 public:
  using Clock = kit::Clock;

  explicit DraggableSheetModel(QObject* parent = nullptr);
  // For tests and screens with their own time source.
  void setClock(Clock clock) { pointer_.setClock(std::move(clock)); }

  [[nodiscard]] double minExtent() const { return minExtent_; }
  void setMinExtent(double extent);
  [[nodiscard]] double initialExtent() const { return initialExtent_; }
  void setInitialExtent(double extent);
  [[nodiscard]] double maxExtent() const { return maxExtent_; }
  void setMaxExtent(double extent);
  [[nodiscard]] double availableHeight() const { return availableHeight_; }
  void setAvailableHeight(double height);
  [[nodiscard]] double extent() const { return extent_; }
  [[nodiscard]] double sheetHeight() const;
  [[nodiscard]] double dragOffset() const;
  [[nodiscard]] bool dragging() const { return dragging_; }
  [[nodiscard]] double scrollPosition() const { return scrollPosition_; }
  void setScrollPosition(double position);
  [[nodiscard]] double scrollRange() const { return scrollRange_; }
  void setScrollRange(double range);

  // The pointer went down on the sheet at `pointerY`; `overList`: on the list inside, which the drag then scrolls.
  Q_INVOKABLE void dragStart(double pointerY, bool overList = false);
  Q_INVOKABLE void dragMove(double pointerY);
  // The pointer was released: closes, settles or stays, as the class comment says.
  Q_INVOKABLE void dragEnd();
  // Scrolls the list by `delta` px (positive: away from its start), within its range: the wheel.
  Q_INVOKABLE void scrollBy(double delta);
  // The drag was taken away (another control grabbed the pointer): the sheet stays, within its extents.
  Q_INVOKABLE void dragCancel();

 signals:
  void extentsChanged();
  void availableHeightChanged();
  void extentChanged();
  void draggingChanged();
  void scrollPositionChanged();
  void scrollRangeChanged();
  // The drag decided to close the sheet.
  void dismissRequested();
  // The release was a fling the list should carry on with: `velocity` is the pointer's, in px/s, down positive.
  void scrollFlung(double velocity);

 private:
  void setExtent(double extent);
  void setDragging(bool dragging);

  PointerDragTracker pointer_;
  double minExtent_ = 0.5;
  double initialExtent_ = 0.9;
  double maxExtent_ = 0.95;
  double availableHeight_ = 0;
  double extent_ = 0.9;
  bool dragged_ = false;
  bool dragging_ = false;
  bool overList_ = false;
  double lastY_ = 0;
  double scrollPosition_ = 0;
  double scrollRange_ = 0;
};

}  // namespace vellora
