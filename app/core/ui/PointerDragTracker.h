#pragma once

#include <QList>

#include "core/ui/KitClock.h"

namespace vellora {

// The pointer of a vertical sheet drag, shared by the kit's sheets so that they tell a tap from a drag and a fling
// from a slow release alike. A press is a tap until the pointer has moved 8 px from where it went down; the release
// speed is measured over the last 100 ms of movement, and a pointer that rested for more than 40 ms before the
// release counts as still. Positions are the pointer's y in any fixed coordinates (down is positive); times come
// from the clock, in milliseconds.
class PointerDragTracker {
 public:
  using Clock = kit::Clock;
  // A release faster than this (logical px per second) is a fling.
  static constexpr double kFlingVelocity = 700;
  // Movement older than this before the last sample does not count towards the release speed.
  static constexpr qint64 kVelocityWindowMs = 100;
  // A pointer that did not move for longer than this before the release was at rest.
  static constexpr qint64 kRestingMs = 40;
  // Pointer travel (logical px) below which a press is still a tap.
  static constexpr double kDragSlop = 8;

  explicit PointerDragTracker(Clock clock = kit::monotonicClock()) : clock_(std::move(clock)) {}
  void setClock(Clock clock) { clock_ = std::move(clock); }

  // The pointer went down at `pointerY`.
  void press(double pointerY);
  // Records a move; false while there is no press or the pointer is still within the slop of a tap.
  bool move(double pointerY);
  // Forgets the press (released or cancelled).
  void reset();

  [[nodiscard]] bool pressed() const { return pressed_; }
  // The pointer has left the slop since the press.
  [[nodiscard]] bool dragging() const { return dragging_; }
  [[nodiscard]] double pressY() const { return pressY_; }
  // The downward speed of the pointer at the present time, in px/s (negative when moving up).
  [[nodiscard]] double velocity() const;

 private:
  struct Sample {
    qint64 time;
    double y;
  };

  Clock clock_;
  bool pressed_ = false;
  bool dragging_ = false;
  double pressY_ = 0;
  QList<Sample> samples_;
};

}  // namespace vellora
