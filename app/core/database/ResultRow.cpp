#include "core/database/ResultRow.h"

namespace vellora {

ColumnLookup::ColumnLookup(sqlite3_stmt* statement) {
  const int count = sqlite3_column_count(statement);
  names_.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const char* name = sqlite3_column_name(statement, i);
    names_.emplace_back(name ? name : "");
  }
}

int ColumnLookup::indexOf(std::string_view name) const {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) return static_cast<int>(i);
  }
  return -1;
}

const int* ColumnLookup::indicesFor(const TableInfo& table, std::string_view alias) {
  for (const Resolved& r : resolved_) {
    if (r.table == &table && r.alias == alias) return r.indices.data();
  }
  Resolved resolved{&table, std::string(alias), {}};
  resolved.indices.reserve(table.columns.size());
  for (const ColumnInfo& column : table.columns) {
    std::string name = alias.empty() ? std::string(column.name) : std::string(alias) + "." + std::string(column.name);
    const int index = indexOf(name);
    if (index < 0) {
      throw DatabaseError("The query result has no column \"" + name + "\" for a row of " + std::string(table.name));
    }
    resolved.indices.push_back(index);
  }
  resolved_.push_back(std::move(resolved));
  return resolved_.back().indices.data();
}

int ResultRow::column(std::string_view name) const {
  const int index = lookup_->indexOf(name);
  if (index < 0) throw DatabaseError("The query result has no column \"" + std::string(name) + "\"");
  return index;
}

bool ResultRow::isNull(std::string_view name) const {
  return sqlite3_column_type(statement_, column(name)) == SQLITE_NULL;
}

void ResultRow::throwNull(std::string_view name) {
  throw DatabaseError("The query result column \"" + std::string(name) + "\" is NULL");
}

}  // namespace vellora
