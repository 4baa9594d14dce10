#pragma once

#include <QDateTime>

namespace vellora {

// Calendar-day tests on date-times, in local time. `now` is injectable so that callers and tests can fix the
// clock; it defaults to the current time.
class DateExtensions {
 public:
  // Same local calendar day as `now`.
  [[nodiscard]] static bool isToday(const QDateTime& value, const QDateTime& now = QDateTime::currentDateTime());
  // Same local calendar day as `now` plus exactly 86400 s. Across a daylight-saving change this is not always
  // the next calendar day: 23:30 before a spring-forward night plus 24 h is already 00:30 two days on.
  [[nodiscard]] static bool isTomorrow(const QDateTime& value, const QDateTime& now = QDateTime::currentDateTime());
  // Same local calendar day as `now` minus exactly 86400 s (the same daylight-saving caveat applies).
  [[nodiscard]] static bool isYesterday(const QDateTime& value, const QDateTime& now = QDateTime::currentDateTime());
};

// 00:00:00 and 23:59:59 of a local calendar day: the bounds every whole-day test compares with.
[[nodiscard]] QDateTime startOfLocalDay(const QDate& day);
[[nodiscard]] QDateTime lastSecondOfLocalDay(const QDate& day);

// False when `value` lies before 00:00:00 of `start`'s local calendar day or after 23:59:59 of `end`'s; true
// otherwise (both ends included).
[[nodiscard]] bool dateTimeInRange(const QDateTime& value, const QDateTime& start, const QDateTime& end);

}  // namespace vellora
