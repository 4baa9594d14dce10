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

bool dateTimeInRange(const QDateTime& value, const QDateTime& start, const QDateTime& end) {
  if (value < QDateTime(start.date(), QTime(0, 0), Qt::LocalTime)) return false;
  return !(value > QDateTime(end.date(), QTime(23, 59, 59), Qt::LocalTime));
}

}  // namespace vellora
