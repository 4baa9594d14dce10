#include "features/mcp/tools/McpDateTime.h"

#include <cstdio>
#include <ctime>
#include <string_view>

#include "core/utils/DateExtensions.h"

namespace vellora {

namespace {

// Reads exactly `count` digits at `pos`; none when they are not all there.
std::optional<int> digits(std::string_view text, std::size_t pos, std::size_t count) {
  if (pos + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

std::optional<QDateTime> parseText(std::string_view text) {
  const auto year = digits(text, 0, 4);
  const auto month = digits(text, 5, 2);
  const auto day = digits(text, 8, 2);
  if (!year || !month || !day || text[4] != '-' || text[7] != '-') return std::nullopt;
  const QDate date(*year, *month, *day);
  if (!date.isValid()) return std::nullopt;
  // A date alone is the day's first instant, which is not 00:00 where a daylight-saving change skips midnight.
  if (text.size() == 10) return startOfLocalDay(date);

  const char separator = text[10];
  if (separator != 'T' && separator != 't' && separator != ' ') return std::nullopt;
  const auto hour = digits(text, 11, 2);
  const auto minute = digits(text, 14, 2);
  if (!hour || !minute || text.size() < 16 || text[13] != ':') return std::nullopt;
  std::size_t pos = 16;
  int second = 0;
  int millisecond = 0;
  if (pos < text.size() && text[pos] == ':') {
    const auto s = digits(text, pos + 1, 2);
    if (!s) return std::nullopt;
    second = *s;
    pos += 3;
    if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
      std::size_t end = pos + 1;
      while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
      if (end == pos + 1) return std::nullopt;
      // Milliseconds from the first three digits; finer digits are dropped.
      for (std::size_t i = pos + 1; i < pos + 4; ++i) millisecond = millisecond * 10 + (i < end ? text[i] - '0' : 0);
      pos = end;
    }
  }
  const QTime time(*hour, *minute, second, millisecond);
  if (!time.isValid()) return std::nullopt;

  if (pos == text.size()) {
    const QDateTime local(date, time, Qt::LocalTime);
    // Qt leaves a wall time inside a spring-forward gap invalid, but still maps it to the instant that
    // lies as far past the gap's start; take that.
    return local.isValid() ? local : QDateTime::fromMSecsSinceEpoch(local.toMSecsSinceEpoch());
  }
  int offsetSeconds = 0;
  if (text[pos] == 'Z' || text[pos] == 'z') {
    if (pos + 1 != text.size()) return std::nullopt;
  } else if (text[pos] == '+' || text[pos] == '-') {
    const auto offsetHours = digits(text, pos + 1, 2);
    const auto offsetMinutes = digits(text, pos + 4, 2);
    if (!offsetHours || !offsetMinutes || text[pos + 3] != ':' || pos + 6 != text.size()) return std::nullopt;
    if (*offsetHours > 23 || *offsetMinutes > 59) return std::nullopt;
    offsetSeconds = (*offsetHours * 60 + *offsetMinutes) * 60 * (text[pos] == '-' ? -1 : 1);
  } else {
    return std::nullopt;
  }
  return QDateTime(date, time, Qt::OffsetFromUTC, offsetSeconds).toLocalTime();
}

}  // namespace

std::optional<QDateTime> McpDateTime::parse(const nlohmann::ordered_json& value) {
  if (!value.is_string()) return std::nullopt;
  const auto& text = value.get_ref<const std::string&>();
  auto parsed = parseText(text);
  if (!parsed) throw std::invalid_argument("Not an ISO 8601 date or date-time: " + text);
  return parsed;
}

std::string McpDateTime::localText(const QDateTime& time) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millis = 0;
  if (time.timeSpec() == Qt::LocalTime) {
    // A local value holds its wall-clock fields already. Asking it for its instant would go through mktime(),
    // which re-reads the zone file on every call: far too slow for a list of a thousand tasks.
    const QDate date = time.date();
    const QTime clock = time.time();
    date.getDate(&year, &month, &day);  // one calendar computation instead of three
    hour = clock.hour(), minute = clock.minute(), second = clock.second(), millis = clock.msec();
  } else {
    const qint64 msecs = time.toMSecsSinceEpoch();
    std::time_t whole = static_cast<std::time_t>(msecs / 1000);
    millis = static_cast<int>(msecs % 1000);
    if (millis < 0) {
      millis += 1000;
      whole -= 1;
    }
    std::tm local{};
    localtime_r(&whole, &local);  // the same zone rules Qt uses for local time on this platform
    year = local.tm_year + 1900, month = local.tm_mon + 1, day = local.tm_mday;
    hour = local.tm_hour, minute = local.tm_min, second = local.tm_sec;
  }
  // Written digit by digit: snprintf was a large share of listing a thousand tasks.
  if (year < 0 || year > 9999) {
    char text[48];
    const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", year, month, day, hour,
                                     minute, second, millis);
    return std::string(text, static_cast<std::size_t>(length));
  }
  std::string text = "0000-00-00T00:00:00.000";
  const auto put = [&text](std::size_t at, int value, int width) {
    for (int i = width - 1; i >= 0; --i, value /= 10) text[at + static_cast<std::size_t>(i)] = char('0' + value % 10);
  };
  put(0, year, 4);
  put(5, month, 2);
  put(8, day, 2);
  put(11, hour, 2);
  put(14, minute, 2);
  put(17, second, 2);
  put(20, millis, 3);
  return text;
}

}  // namespace vellora
