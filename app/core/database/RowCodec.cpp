#include "core/database/RowCodec.h"

namespace vellora::codec {

void throwUnexpectedNull(std::string_view table, const ColumnInfo& column) {
  throw DatabaseError("The column " + std::string(table) + "." + std::string(column.name) +
                      " is NOT NULL but holds NULL");
}

void throwUnknownPriority(std::string_view table, const ColumnInfo& column, std::string_view stored) {
  throw DatabaseError("The column " + std::string(table) + "." + std::string(column.name) + " holds \"" +
                      std::string(stored) + "\", which is not a priority (low, medium or high)");
}

std::string dateTimeText(const QDateTime& value) {
  if (!value.isValid()) return "invalid";
  return value.toOffsetFromUtc(value.offsetFromUtc()).toString(Qt::ISODateWithMs).toStdString();
}

}  // namespace vellora::codec
