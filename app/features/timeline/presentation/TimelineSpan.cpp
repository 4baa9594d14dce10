/*
 * Keeps the visible time as days, left edge and width, from which the scale and right edge follow.
 * Panning, paging and returning to today go through moveTo, which reports whether the left edge
 * changed, while zooming changes days and left edge together. Resets to a new zoom set the days
 * first, because the default start depends on them.
 */
#include "features/timeline/presentation/TimelineSpan.h"

#include <algorithm>
#include <cmath>

#include "core/utils/DateExtensions.h"

namespace vellora {

TimelineSpan::TimelineSpan() { startMs_ = defaultStart(); }

qint64 TimelineSpan::defaultStart() const {
  const qint64 midnight = startOfLocalDay(now_().date()).toMSecsSinceEpoch();
  switch (TimelineScale::presetOf(days_)) {
    case TimelineZoom::day:
      return midnight;
    case TimelineZoom::week:
      return midnight - 24 * 3'600'000LL;
    case TimelineZoom::month:
      return midnight - 72 * 3'600'000LL;
  }
  return midnight;
}

void TimelineSpan::setClock(std::function<QDateTime()> now) {
  now_ = std::move(now);
  startMs_ = defaultStart();
}

bool TimelineSpan::setWidth(double width) {
  if (!std::isfinite(width) || width < 0 || width == width_) return false;
  width_ = width;
  return true;
}

void TimelineSpan::restore(double days) {
  days_ = days;
  startMs_ = defaultStart();
}

void TimelineSpan::pickPreset(TimelineZoom zoom) {
  days_ = std::clamp(TimelineScale::daysOf(zoom), TimelineScale::kMinDays, TimelineScale::kMaxDays);
  startMs_ = defaultStart();
}

bool TimelineSpan::moveTo(qint64 startMs) {
  if (startMs == startMs_) return false;
  startMs_ = startMs;
  return true;
}

bool TimelineSpan::pageBy(int pages) { return moveTo(startMs_ + TimelineScale::msOf(pages * days_)); }

bool TimelineSpan::showToday() { return moveTo(defaultStart()); }

bool TimelineSpan::pan(double dx) {
  const double p = pixelsPerDay();
  if (p <= 0 || !std::isfinite(dx)) return false;
  return moveTo(startMs_ - TimelineScale::msOf(dx / p));
}

bool TimelineSpan::zoomBy(double factor, double x) {
  if (!std::isfinite(factor) || factor <= 0 || !std::isfinite(x) || width_ <= 0) return false;
  const double n = std::clamp(days_ / factor, TimelineScale::kMinDays, TimelineScale::kMaxDays);
  if (n == days_) return false;
  // Taken at the old zoom, before days_ changes. With width 700, 7 days, x 350 and factor 2, the
  // anchor lies 3.5 days in and the start moves 1.75 days later.
  const qint64 anchor = startMs_ + TimelineScale::msOf(x / width_ * days_);
  days_ = n;
  startMs_ = anchor - TimelineScale::msOf(x / width_ * n);
  return true;
}

void TimelineSpan::pinchStarted() { lastPinchScale_ = 1.0; }

bool TimelineSpan::pinchUpdated(double scale, double x) {
  if (!std::isfinite(scale) || scale <= 0 || lastPinchScale_ <= 0) return false;
  const bool zoomed = zoomBy(scale / lastPinchScale_, x);
  // Recorded even when the zoom stood at its limit, so reversing the pinch acts at once. Scales
  // 1.5 then 1.8 zoom by 1.2.
  lastPinchScale_ = scale;
  return zoomed;
}

}  // namespace vellora
