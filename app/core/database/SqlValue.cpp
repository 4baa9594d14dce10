#include "core/database/SqlValue.h"

namespace vellora {

SqlValue::SqlValue(const QDateTime& dateTime) {
  if (dateTime.isValid()) storage_ = toStoredSeconds(dateTime);
}

std::int64_t toStoredSeconds(const QDateTime& dateTime) { return dateTime.toMSecsSinceEpoch() / 1000; }

QDateTime fromStoredSeconds(std::int64_t seconds) { return QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime); }

SqlValue idList(const std::vector<std::int64_t>& ids) {
  QString json;
  json.reserve(static_cast<qsizetype>(ids.size() * 8 + 2));
  json += QLatin1Char('[');
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) json += QLatin1Char(',');
    json += QString::number(ids[i]);
  }
  json += QLatin1Char(']');
  return json;
}

}  // namespace vellora
