#pragma once

namespace vellora {

// The lane list's vertical scroll: the visible height, the lanes' full height with the room under the last lane
// (more on mobile, for the shell's floating bar), and a scroll offset kept within them.
class TimelineLaneScroll {
 public:
  // Rows just outside the viewport are drawn too, so that a scroll shows no gap before the next layout.
  static constexpr double kOverscan = 68;

  [[nodiscard]] double viewportHeight() const { return viewportHeight_; }
  // A height that is negative or not finite is ignored; the offset is not clamped here (scroll by 0 for that).
  bool setViewportHeight(double height);
  [[nodiscard]] bool mobile() const { return mobile_; }
  bool setMobile(bool mobile);
  // The height of the laid-out lanes, without the room under them; whether it changed.
  bool setLanesHeight(double height) {
    if (height == lanesHeight_) return false;
    lanesHeight_ = height;
    return true;
  }
  [[nodiscard]] double contentHeight() const { return lanesHeight_ + (mobile_ ? 90 : 24); }
  [[nodiscard]] double scrollY() const { return scrollY_; }
  // Scrolls by `dy` px, clamped to the content; whether the offset changed. A `dy` that is not finite is ignored.
  bool scrollBy(double dy);
  // The band of the lane list that is drawn: the viewport and the overscan on either side.
  [[nodiscard]] double drawnTop() const { return scrollY_ - kOverscan; }
  [[nodiscard]] double drawnBottom() const { return scrollY_ + viewportHeight_ + kOverscan; }

 private:
  double viewportHeight_ = 0;
  double lanesHeight_ = 0;
  double scrollY_ = 0;
  bool mobile_ = false;
};

}  // namespace vellora
