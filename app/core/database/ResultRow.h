#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/database/RowCodec.h"

namespace vellora {

// The names of one statement's result columns, with the column indices of each table read from it resolved
// once and reused for every row.
class ColumnLookup {
 public:
  explicit ColumnLookup(sqlite3_stmt* statement);

  // The index of a result column, or -1.
  [[nodiscard]] int indexOf(std::string_view name) const;
  // The result column of each of the table's columns, looked up as `alias.column` when an alias is given.
  // Throws DatabaseError when one is missing.
  [[nodiscard]] const int* indicesFor(const TableInfo& table, std::string_view alias);

 private:
  struct Resolved {
    const TableInfo* table;
    std::string alias;
    std::vector<int> indices;
  };
  std::vector<std::string> names_;
  std::vector<Resolved> resolved_;
};

// The current row of a custom query, handed to its row mapper.
class ResultRow {
 public:
  ResultRow(sqlite3_stmt* statement, ColumnLookup& lookup) : statement_(statement), lookup_(&lookup) {}

  // The index of a result column; throws DatabaseError when the result has no such column.
  [[nodiscard]] int column(std::string_view name) const;
  [[nodiscard]] bool isNull(std::string_view name) const;

  // One column converted as a row field would be: std::int64_t, bool, QString, QDateTime (stored seconds read as
  // local time) or TodoPriority, or std::optional of one of them for a column that may be NULL. NULL in a
  // non-optional read throws DatabaseError.
  template <class T>
  [[nodiscard]] T get(std::string_view name) const {
    const int index = column(name);
    using Value = typename codec::Nullable<T>::Value;
    if (sqlite3_column_type(statement_, index) == SQLITE_NULL) {
      if constexpr (codec::Nullable<T>::value) {
        return std::nullopt;
      } else {
        throwNull(name);
      }
    }
    return codec::FieldCodec<Value>::read(statement_, index, "result", ColumnInfo{.name = name});
  }

  // A whole row of a table, its columns looked up by name (as `alias.column` when the query gave the table an
  // alias; TableInfo::selectList writes that form).
  template <RowType R>
  [[nodiscard]] R read(std::string_view alias = {}) const {
    return readRow<R>(statement_, lookup_->indicesFor(RowTraits<R>::table, alias));
  }

  [[nodiscard]] sqlite3_stmt* handle() const { return statement_; }

 private:
  [[noreturn]] static void throwNull(std::string_view name);

  sqlite3_stmt* statement_;
  ColumnLookup* lookup_;
};

}  // namespace vellora
