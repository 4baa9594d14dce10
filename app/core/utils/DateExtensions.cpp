#include "core/utils/DateExtensions.h"

namespace vellora {

namespace {

constexpr qint64 kDaySeconds = 86400;

bool sameLocalDay(const QDateTime& a, const QDateTime& b) {
  return a.isValid() && b.isValid() && a.toLocalTime().date() == b.toLocalTime().date();
}

}  // namespace

bool DateExtensions::isToday(const QDateTime& value, const QDateTime& now) { return sameLocalDay(value, now); }

bool DateExtensions::isTomorrow(const QDateTime& value, const QDateTime& now) {
  return sameLocalDay(value, now.addSecs(kDaySeconds));
}

bool DateExtensions::isYesterday(const QDateTime& value, const QDateTime& now) {
  return sameLocalDay(value, now.addSecs(-kDaySeconds));
}

QDateTime startOfLocalDay(const QDate& day) {
  // No zone has skipped more than a day at once; the bound only keeps a broken zone file from looping.
  for (QDate date = day; date.isValid() && date <= day.addDays(2); date = date.addDays(1)) {
    const QDateTime start = date.startOfDay(Qt::LocalTime);
    if (start.isValid()) return start;
  }
  return QDateTime(day, QTime(0, 0), Qt::LocalTime);
}

QDateTime endOfLocalDay(const QDate& day) { return startOfLocalDay(day.addDays(1)); }

bool dateTimeInRange(const QDateTime& value, const QDate& firstDay, const QDate& lastDay) {
  return value >= startOfLocalDay(firstDay) && value < endOfLocalDay(lastDay);
}

}  // namespace vellora
