#pragma once

#include <QDateTime>
#include <functional>

#include "features/timeline/presentation/TimelineScale.h"

namespace vellora {

// The span of time the timeline area shows across its width: the zoom (days across the width, within the zoom
// limits) and the time at the left edge. Each move answers whether the span changed, so that its owner tells the
// page and queries again only then. The clock gives "now" for the default start.
class TimelineSpan {
 public:
  TimelineSpan();

  [[nodiscard]] double days() const { return days_; }
  // The times at the left and the right edge, as milliseconds since the epoch.
  [[nodiscard]] qint64 startMs() const { return startMs_; }
  [[nodiscard]] qint64 endMs() const { return startMs_ + TimelineScale::msOf(days_); }
  // The area's width in logical pixels; 0 until the page lays it out.
  [[nodiscard]] double width() const { return width_; }
  [[nodiscard]] double pixelsPerDay() const { return width_ > 0 ? width_ / days_ : 0; }
  // The preset shown as selected, derived from the days.
  [[nodiscard]] TimelineZoom preset() const { return TimelineScale::presetOf(days_); }
  [[nodiscard]] QDateTime now() const { return now_(); }
  // Where the span starts for today: today's midnight at day zoom, a day before it at week zoom, three days
  // before it at month zoom.
  [[nodiscard]] qint64 defaultStart() const;

  // Replaces the clock and goes back to the default start.
  void setClock(std::function<QDateTime()> now);
  // A width that is negative or not finite is ignored.
  bool setWidth(double width);
  // Shows `days` (already within the limits, as a stored zoom reads) from the default start.
  void restore(double days);
  // Shows a preset's days from the default start.
  void pickPreset(TimelineZoom zoom);
  bool moveTo(qint64 startMs);
  // Moves by whole visible spans; back to the default start, keeping the days.
  bool pageBy(int pages);
  bool showToday();
  // Moves so that the content follows a pointer that moved `dx` px; nothing on an area without width.
  bool pan(double dx);
  // Shows `factor` times fewer days, keeping the time under `x` in place. A factor or position that is not a
  // finite positive number, an area without width, or a zoom already at its limit changes nothing.
  bool zoomBy(double factor, double x);
  // A pinch started, and its scale since the start is now `scale` at `x`: zooms by the change since the last.
  void pinchStarted();
  bool pinchUpdated(double scale, double x);

 private:
  std::function<QDateTime()> now_ = [] { return QDateTime::currentDateTime(); };
  double days_ = 7.0;
  qint64 startMs_ = 0;
  double width_ = 0;
  double lastPinchScale_ = 1.0;
};

}  // namespace vellora
