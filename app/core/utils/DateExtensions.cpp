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

QDateTime startOfLocalDay(const QDate& day) { return QDateTime(day, QTime(0, 0), Qt::LocalTime); }

QDateTime lastSecondOfLocalDay(const QDate& day) { return QDateTime(day, QTime(23, 59, 59), Qt::LocalTime); }

bool dateTimeInRange(const QDateTime& value, const QDateTime& start, const QDateTime& end) {
  if (value < startOfLocalDay(start.date())) return false;
  return !(value > lastSecondOfLocalDay(end.date()));
}

}  // namespace vellora
