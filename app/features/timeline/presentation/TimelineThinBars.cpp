/*
 * Groups bars into rows by their top, so that an ordered row can be searched by time instead of
 * bar by bar. Whenever the bars differ, show rebuilds the rows and running ends together; within
 * searches them, and taskAt checks its candidates against rectOf. When bars and placement change
 * at once, barsChanged alone is emitted, so its receivers must reread the placement too.
 */
#include "features/timeline/presentation/TimelineThinBars.h"

#include <algorithm>

#include "features/timeline/presentation/TimelineScale.h"

namespace vellora {

void TimelineThinBars::show(std::vector<TimelineThinBar> bars, const Placement& placement) {
  const bool moved = placement != placement_;
  placement_ = placement;
  if (bars == bars_) {
    if (moved) emit placementChanged();
    return;
  }
  bars_ = std::move(bars);
  rows_.clear();
  endsSoFar_.resize(bars_.size());
  for (std::size_t i = 0; i < bars_.size(); ++i) {
    const TimelineThinBar& bar = bars_[i];
    // A different top opens a row, so the bars of one row must be adjacent: tops 0, 0, 34 give [0,
    // 2) and [2, 3).
    if (rows_.empty() || rows_.back().y != bar.y) {
      rows_.push_back({.first = i, .last = i + 1, .y = bar.y});
      endsSoFar_[i] = bar.endMs;
      continue;
    }
    Row& row = rows_.back();
    row.ordered = row.ordered && bars_[i - 1].startMs <= bar.startMs;
    row.last = i + 1;
    // The running maximum stays sorted even when a long bar precedes short ones, as the binary
    // search needs: ends 10, 4, 12 become 10, 10, 12.
    endsSoFar_[i] = std::max(endsSoFar_[i - 1], bar.endMs);
  }
  emit barsChanged();
}

void TimelineThinBars::restyle(const std::vector<Style>& styles) {
  bool changed = false;
  for (const Style& style : styles) {
    for (TimelineThinBar& bar : bars_) {
      if (bar.taskId != style.taskId) continue;
      // Compared before the assignments below overwrite the old style. The rows stay valid because
      // no time or top changes.
      changed = changed || bar.color != style.color || bar.urgent != style.urgent || bar.done != style.done;
      bar.color = style.color;
      bar.urgent = style.urgent;
      bar.done = style.done;
    }
  }
  if (changed) emit barsChanged();
}

QRectF TimelineThinBars::rectOf(const TimelineThinBar& bar, const Placement& placement) {
  const double perMs = placement.pixelsPerDay / double(TimelineScale::kDayMs);
  return {(bar.startMs - placement.startMs) * perMs, bar.y, std::max(kMinWidth, (bar.endMs - bar.startMs) * perMs),
          kBarHeight};
}

std::pair<std::size_t, std::size_t> TimelineThinBars::within(const Row& row, double left, double right) const {
  if (!row.ordered || placement_.pixelsPerDay <= 0) return {row.first, row.last};
  const double msPerPx = double(TimelineScale::kDayMs) / placement_.pixelsPerDay;
  // A bar reaches past its end by up to its least width.
  const double leftMs = placement_.startMs + (left - kMinWidth) * msPerPx;
  const double rightMs = placement_.startMs + right * msPerPx;
  const auto ends = endsSoFar_.begin();
  const auto first =
      std::size_t(std::upper_bound(ends + std::ptrdiff_t(row.first), ends + std::ptrdiff_t(row.last), leftMs) - ends);
  const auto bars = bars_.begin();
  // Searching from first keeps the range from inverting; it is empty when the bar there starts at
  // or beyond the right edge.
  const auto last =
      std::size_t(std::partition_point(bars + std::ptrdiff_t(first), bars + std::ptrdiff_t(row.last),
                                       [rightMs](const TimelineThinBar& bar) { return bar.startMs < rightMs; }) -
                  bars);
  return {first, last};
}

std::int64_t TimelineThinBars::taskAt(double x, double y) const {
  const double top = y + placement_.scrollY;
  for (const Row& row : rows_) {
    if (top < row.y || top >= row.y + kBarHeight) continue;
    // Later bars are drawn over earlier ones.
    const auto [first, last] = within(row, x, x + 1);
    // Candidates may still miss the point, as when an unordered row comes back whole, so the drawn
    // rectangle decides.
    for (std::size_t i = last; i-- > first;)
      if (rectOf(bars_[i], placement_).contains(x, top)) return bars_[i].taskId;
  }
  return 0;
}

QRectF TimelineThinBars::viewportRectOf(std::int64_t taskId) const {
  for (const TimelineThinBar& bar : bars_)
    if (bar.taskId == taskId) return rectOf(bar, placement_).translated(0, -placement_.scrollY);
  return {};
}

}  // namespace vellora
