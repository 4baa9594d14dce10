#include "features/timeline/presentation/TimelineScale.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "core/utils/DateExtensions.h"

namespace vellora::TimelineScale {

namespace {

using namespace std::chrono_literals;

constexpr std::array kTickHours{1, 3, 6, 12, 24, 48, 168, 336, 672};
constexpr double kTickSpacing = 64;

}  // namespace

double daysOf(TimelineZoom zoom) {
  switch (zoom) {
    case TimelineZoom::day:
      return 1;
    case TimelineZoom::week:
      return 7;
    case TimelineZoom::month:
      return 30;
  }
  return 7;
}

QString zoomName(TimelineZoom zoom) {
  switch (zoom) {
    case TimelineZoom::day:
      return QStringLiteral("day");
    case TimelineZoom::week:
      return QStringLiteral("week");
    case TimelineZoom::month:
      return QStringLiteral("month");
  }
  return {};
}

std::optional<TimelineZoom> zoomNamed(const QString& name) {
  for (const TimelineZoom zoom : {TimelineZoom::day, TimelineZoom::week, TimelineZoom::month})
    if (zoomName(zoom) == name) return zoom;
  return std::nullopt;
}

TimelineZoom presetOf(double days) {
  if (days < 3) return TimelineZoom::day;
  if (days < 15) return TimelineZoom::week;
  return TimelineZoom::month;
}

qint64 msOf(double days) { return std::llround(days * double(kDayMs)); }

int bucketDays(double days) {
  int d = 1;
  while (d < days && d < (1 << 20)) d *= 2;
  return d;
}

std::chrono::milliseconds dragStep(double pixelsPerDay) {
  if (pixelsPerDay >= 600) return 15min;
  if (pixelsPerDay >= 90) return 1h;
  return 24h;
}

DragEdge grabEdge(double x, double width, bool touch) {
  const double handle = touch ? 24 : 10;
  if (x >= width - handle) return DragEdge::end;
  if (width > 3 * handle && x <= handle) return DragEdge::start;
  return DragEdge::whole;
}

bool resizeCursorAt(double x, double width) { return grabEdge(x, width, false) != DragEdge::whole; }

QString zoomText(double days) {
  std::array<char, 64> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), days);
  if (error != std::errc{}) return QStringLiteral("7.0");
  std::string text(buffer.data(), end);
  if (text.find_first_of(".en") == std::string::npos) text += ".0";
  return QString::fromStdString(text);
}

std::optional<double> parseZoom(const QString& text) {
  const std::string bytes = text.trimmed().toStdString();
  double value = 0;
  const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
  if (error == std::errc{} && end == bytes.data() + bytes.size() && !bytes.empty()) {
    if (!std::isfinite(value)) return std::nullopt;
    return std::clamp(value, kMinDays, kMaxDays);
  }
  // A number beyond a double's range is still a number: a negative or tiny one is below the lower limit.
  if (error == std::errc::result_out_of_range && end == bytes.data() + bytes.size()) {
    const bool small =
        bytes.front() == '-' || bytes.find("e-") != std::string::npos || bytes.find("E-") != std::string::npos;
    return small ? kMinDays : kMaxDays;
  }
  if (const std::optional<TimelineZoom> zoom = zoomNamed(text)) return daysOf(*zoom);
  return std::nullopt;
}

int tickHours(double pixelsPerDay) {
  for (const int hours : kTickHours)
    if (hours / 24.0 * pixelsPerDay >= kTickSpacing) return hours;
  return kTickHours.back();
}

std::vector<Tick> ticks(const QDateTime& from, const QDateTime& to, double pixelsPerDay) {
  std::vector<Tick> out;
  if (!from.isValid() || !to.isValid() || !std::isfinite(pixelsPerDay) || pixelsPerDay <= 0) return out;
  const int hours = tickHours(pixelsPerDay);
  const QDateTime earliest = from.addSecs(-qint64(hours) * 3600);
  const auto add = [&](const QDateTime& t, bool dayStart) {
    // A step lands on an instant once: a skipped wall-clock hour is left out, and ticks only move forward.
    if (!t.isValid() || t < earliest || t >= to || (!out.empty() && t <= out.back().time)) return;
    out.push_back({.time = t, .midnight = dayStart});
  };
  // Every tick is built from its own date and hour, never from the previous tick: a day whose midnight does not
  // exist starts at its first instant (01:00), and the hours after it are still the day's 12:00, not 13:00.
  QDate day = from.toLocalTime().date();
  if (hours >= 168) day = day.addDays(1 - day.dayOfWeek());
  const int dayStep = std::max(hours / 24, 1);
  for (; startOfLocalDay(day) < to; day = day.addDays(dayStep)) {
    add(startOfLocalDay(day), true);
    if (hours < 24)
      for (int hour = hours; hour < 24; hour += hours) add(QDateTime(day, QTime(hour, 0), Qt::LocalTime), false);
  }
  if (out.size() >= 2) {
    // Judged by the step rather than by the time between the first two ticks, which a daylight-saving change
    // makes 23 or 25 hours (a day) or 167 hours (a week).
    const bool hourly = hours < 24;
    const bool weekly = hours >= 168;
    for (Tick& tick : out) {
      if (hourly && !tick.midnight)
        tick.label = TickLabel::hourMinute;
      else if (weekly)
        tick.label = TickLabel::monthDay;
    }
  }
  return out;
}

}  // namespace vellora::TimelineScale
