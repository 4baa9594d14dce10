#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>
#include <optional>
#include <vector>

#include "features/timeline/presentation/TimelineLanes.h"

namespace vellora {

// The zoom presets and the days each shows across the full width.
enum class TimelineZoom { day, week, month };

// The rules of the timeline's time scale: zoom limits and presets, query buckets, drag steps, grab handles,
// the stored zoom text and the axis ticks. All pure; times are local.
namespace TimelineScale {

inline constexpr double kMinDays = 0.25;
inline constexpr double kMaxDays = 90.0;
inline constexpr qint64 kDayMs = 86'400'000;

[[nodiscard]] double daysOf(TimelineZoom zoom);
// "day", "week", "month", and back.
[[nodiscard]] QString zoomName(TimelineZoom zoom);
[[nodiscard]] std::optional<TimelineZoom> zoomNamed(const QString& name);
// The preset a number of days shows as selected: below 3 day, below 15 week, otherwise month.
[[nodiscard]] TimelineZoom presetOf(double days);

// `days` as whole milliseconds.
[[nodiscard]] qint64 msOf(double days);
// The smallest power of two (1, 2, 4, ...) days that is at least `days`: the size of a query bucket.
[[nodiscard]] int bucketDays(double days);

// The step a drag snaps to at `pixelsPerDay`: 15 minutes from 600, an hour from 90, else a day.
[[nodiscard]] std::chrono::milliseconds dragStep(double pixelsPerDay);
// The part of a bar of `width` that a grab at `x` moves; the handle is wider for a finger than for a mouse.
[[nodiscard]] DragEdge grabEdge(double x, double width, bool touch);
// Whether the mouse cursor over a bar at `x` is the resize cursor (the same rule as grabEdge with a mouse).
[[nodiscard]] bool resizeCursorAt(double x, double width);

// `days` as the stored zoom text: the shortest decimal that reads back as the same number, whole numbers with
// ".0" ("7.0", "0.25", "12.5"), the same in every locale.
[[nodiscard]] QString zoomText(double days);
// The days a stored zoom text gives: a decimal number or a preset's name, clamped to the zoom limits; none for
// text that is neither (or a number that is not finite).
[[nodiscard]] std::optional<double> parseZoom(const QString& text);

// How an axis label is written.
enum class TickLabel {
  hourMinute,  // "Hm": an hourly tick not at midnight
  monthDay,    // "MMMd": weekly ticks
  weekdayDay,  // "E d": everything else
};

struct Tick {
  QDateTime time;
  TickLabel label = TickLabel::weekdayDay;
  // At the start of a local day (midnight, or the first instant of a day whose midnight does not exist): drawn
  // as a stronger grid line and labelled with the day.
  bool midnight = false;

  friend bool operator==(const Tick&, const Tick&) = default;
};

// The tick step in hours for `pixelsPerDay`: the first of 1, 3, 6, 12, 24, 48, 168, 336, 672 at least 64 px apart.
[[nodiscard]] int tickHours(double pixelsPerDay);
// The ticks of the span [from, to) at `pixelsPerDay`, starting at most one step before `from`, in ascending
// order. Each is placed by its date and wall-clock hour: steps below a day fall on the day's start and on the
// hours that are multiples of the step (an hour a daylight-saving change skips has no tick, a repeated one has
// one); longer steps fall on the starts of local days (Mondays from a week up).
[[nodiscard]] std::vector<Tick> ticks(const QDateTime& from, const QDateTime& to, double pixelsPerDay);

}  // namespace TimelineScale

}  // namespace vellora
