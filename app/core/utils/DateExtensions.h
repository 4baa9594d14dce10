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

// The first instant of a local calendar day: usually 00:00, but 01:00 where a daylight-saving change skips the
// midnight (America/Santiago, Asia/Beirut). A day the zone skipped altogether (Pacific/Apia's 30 December 2011)
// has no instant of its own: it starts where the next day starts, so it is empty. Every whole-day bound is taken
// from here; a local 00:00 that does not exist is an invalid QDateTime, which orders before every valid one.
[[nodiscard]] QDateTime startOfLocalDay(const QDate& day);
// The first instant after a local calendar day: the start of the next day. A day holds the instants from its
// start up to, not including, this.
[[nodiscard]] QDateTime endOfLocalDay(const QDate& day);

// Whether `value` lies within the local calendar days from `firstDay` to `lastDay`, both included: from the first
// instant of the first day up to the first instant after the last one.
[[nodiscard]] bool dateTimeInRange(const QDateTime& value, const QDate& firstDay, const QDate& lastDay);

}  // namespace vellora
