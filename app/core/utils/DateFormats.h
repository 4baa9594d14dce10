#pragma once

#include <QDateTime>
#include <QString>

namespace vellora {

// Dates written from ICU skeletons ("MMMd", "Hm", "E d") in the formatting locale (FormattingLocale): each
// locale's own order, separators and month and weekday abbreviations. Formatters are built once per locale and
// skeleton. UI thread only.
class DateFormats {
 public:
  // `value` (taken as local time) written from `skeleton`; empty for an invalid date-time.
  [[nodiscard]] static QString format(const QDateTime& value, const QString& skeleton);
};

}  // namespace vellora
