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

}  // namespace vellora
