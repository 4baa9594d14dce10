#pragma once

#include <QPointF>
#include <QSizeF>

namespace vellora {

// The arithmetic of a carried card: its tilt, and the board's scrolling while the pointer rests near a window
// edge. Positions are in window coordinates, in logical pixels.
namespace KanbanDragMotion {

// Horizontal movements smaller than this leave the tilt as it is.
inline constexpr double kTiltDeadZone = 0.5;
// Radians of tilt per pixel moved sideways, and the largest tilt either way.
inline constexpr double kTiltPerPixel = 0.004;
inline constexpr double kMaxTilt = 0.1;
// The width of the zones along the window's edges that scroll the board.
inline constexpr double kEdgeZone = 72;
// The scrolling's tick and its step per tick: a speed of 625 px a second.
inline constexpr int kScrollTickMs = 16;
inline constexpr double kScrollStep = 10;
// A tick that comes later than this (the window stalled, the machine slept) moves no further than at this
// time, so that the board does not leap across columns the user never saw go by.
inline constexpr int kLongestScrollTickMs = 250;

// The tilt after a movement of `dx` pixels sideways: it leans with the movement and stays within the bounds; it
// does not decay while the drag lasts.
[[nodiscard]] double nextTilt(double tilt, double dx);

// Which way the edges scroll for a pointer at `pointer` in a window of `window`: -1 towards the start, 1 towards
// the end, 0 not at all. The side zones come first: while one of them holds the pointer nothing scrolls
// vertically.
struct EdgeScroll {
  int horizontal = 0;
  int vertical = 0;
  friend bool operator==(const EdgeScroll&, const EdgeScroll&) = default;
};
[[nodiscard]] EdgeScroll edgeScroll(QPointF pointer, QSizeF window);

// How far a tick that comes `elapsedMs` after the previous one moves: the step for every tick's time that went
// by, so that the speed stays the same however often the timer gets to run (a busy window runs it late).
[[nodiscard]] double scrollDistance(double elapsedMs);

// A scroll offset (0 at the start) after one tick of `distance` in `direction`, never below 0 nor beyond
// `maximum`.
[[nodiscard]] double scrollStep(double offset, int direction, double maximum, double distance = kScrollStep);

}  // namespace KanbanDragMotion

}  // namespace vellora
