#pragma once

#include <QDateTime>
#include <QString>

namespace vellora {

// Dates written in the formatting locale (FormattingLocale), from ICU skeletons ("MMMd", "Hm") or patterns
// ("E d", "LLLL"): each locale's own month and weekday names. A skeleton also takes the locale's order and
// separators; a pattern keeps its own order. Formatters are built once per locale and skeleton or pattern. UI
// thread only.
class DateFormats {
 public:
  // `value` (taken as local time) written from `skeleton`; empty for an invalid date-time.
  [[nodiscard]] static QString format(const QDateTime& value, const QString& skeleton);
  // `value` (taken as local time) written from the ICU `pattern` as it stands; empty for an invalid date-time.
  [[nodiscard]] static QString formatPattern(const QDateTime& value, const QString& pattern);
};

}  // namespace vellora
