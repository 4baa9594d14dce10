#pragma once

// The one implementation behind all eight row and partial-row types: reading a result row, the columns a
// partial row writes, validation, text and JSON forms and hashing. Each row type only lists its fields (and
// its partial row's cells) in column order in its RowTraits, in its table header under core/database/tables;
// everything here walks those lists.

#include <sqlite3.h>

#include <QDateTime>
#include <QHashFunctions>
#include <QString>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/database/Cell.h"
#include "core/database/DatabaseError.h"
#include "core/database/SqlValue.h"
#include "core/database/TableInfo.h"
#include "core/database/TodoPriority.h"
#include "core/utils/Utf8Text.h"

namespace vellora {

template <class R>
concept RowType = requires {
  typename RowTraits<R>::Companion;
};

template <class C>
concept CompanionType = requires {
  typename C::Row;
}
&&RowType<typename C::Row>&& std::is_same_v<typename RowTraits<typename C::Row>::Companion, C>;

// One (column, value) pair of an insert or update.
struct ColumnValue {
  std::string_view column;
  SqlValue value;
};

namespace codec {

template <class M>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
  using type = T;
};

template <class F>
struct Nullable {
  using Value = F;
  static constexpr bool value = false;
};
template <class U>
struct Nullable<std::optional<U>> {
  using Value = U;
  static constexpr bool value = true;
};

inline std::size_t combine(std::size_t seed, std::size_t hash) {
  return seed ^ (hash + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

[[noreturn]] void throwUnexpectedNull(std::string_view table, const ColumnInfo& column);
[[noreturn]] void throwUnknownPriority(std::string_view table, const ColumnInfo& column, std::string_view stored);
std::string dateTimeText(const QDateTime& value);

// How one field type is read, bound, printed and hashed. Reads assume a non-NULL column.
template <class T>
struct FieldCodec;

template <>
struct FieldCodec<std::int64_t> {
  static std::int64_t read(sqlite3_stmt* s, int i, std::string_view, const ColumnInfo&) {
    return sqlite3_column_int64(s, i);
  }
  static SqlValue bind(std::int64_t v) { return v; }
  static void text(std::string& out, std::int64_t v) { out += std::to_string(v); }
  static nlohmann::ordered_json json(std::int64_t v) { return v; }
  static std::size_t hash(std::int64_t v) { return ::qHash(static_cast<qint64>(v)); }
  static bool isNull(std::int64_t) { return false; }
};

template <>
struct FieldCodec<bool> {
  static bool read(sqlite3_stmt* s, int i, std::string_view, const ColumnInfo&) {
    return sqlite3_column_int64(s, i) != 0;
  }
  static SqlValue bind(bool v) { return v; }
  static void text(std::string& out, bool v) { out += v ? "true" : "false"; }
  static nlohmann::ordered_json json(bool v) { return v; }
  static std::size_t hash(bool v) { return ::qHash(v); }
  static bool isNull(bool) { return false; }
};

template <>
struct FieldCodec<QString> {
  static QString read(sqlite3_stmt* s, int i, std::string_view, const ColumnInfo&) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return utf8Text(QByteArrayView(text, sqlite3_column_bytes(s, i)));
  }
  static SqlValue bind(const QString& v) { return v; }
  // Diagnostics and error messages show the start of a long text only: a refused 4 MB description must not
  // make a 4 MB message.
  static void text(std::string& out, const QString& v) {
    constexpr qsizetype kShown = 80;
    if (v.size() <= kShown) {
      out += v.toStdString();
      return;
    }
    qsizetype cut = kShown;
    if (v.at(cut - 1).isHighSurrogate()) --cut;  // never half a character
    out += v.first(cut).toStdString();
    out += "\u2026 (" + std::to_string(v.size()) + " characters)";
  }
  static nlohmann::ordered_json json(const QString& v) { return v.toStdString(); }
  static std::size_t hash(const QString& v) { return ::qHash(v); }
  static bool isNull(const QString&) { return false; }
};

template <>
struct FieldCodec<QDateTime> {
  static QDateTime read(sqlite3_stmt* s, int i, std::string_view, const ColumnInfo&) {
    return fromStoredSeconds(sqlite3_column_int64(s, i));
  }
  static SqlValue bind(const QDateTime& v) { return v; }
  static void text(std::string& out, const QDateTime& v) { out += dateTimeText(v); }
  static nlohmann::ordered_json json(const QDateTime& v) { return v.toMSecsSinceEpoch(); }
  static std::size_t hash(const QDateTime& v) { return ::qHash(v); }
  // A date-time that names no instant cannot be stored; it counts as null.
  static bool isNull(const QDateTime& v) { return !v.isValid(); }
};

template <>
struct FieldCodec<TodoPriority> {
  static TodoPriority read(sqlite3_stmt* s, int i, std::string_view table, const ColumnInfo& column) {
    const std::string_view stored(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                  static_cast<std::size_t>(sqlite3_column_bytes(s, i)));
    if (stored == "low") return TodoPriority::low;
    if (stored == "medium") return TodoPriority::medium;
    if (stored == "high") return TodoPriority::high;
    throwUnknownPriority(table, column, stored);
  }
  static SqlValue bind(TodoPriority v) { return todoPriorityName(v); }
  static void text(std::string& out, TodoPriority v) { out += todoPriorityText(v).toStdString(); }
  static nlohmann::ordered_json json(TodoPriority v) { return todoPriorityName(v).toStdString(); }
  static std::size_t hash(TodoPriority v) { return ::qHash(static_cast<int>(v)); }
  static bool isNull(TodoPriority) { return false; }
};

template <class R, std::size_t I>
using FieldType = typename MemberOf<std::remove_cvref_t<decltype(std::get<I>(RowTraits<R>::fields))>>::type;

template <class R>
constexpr std::size_t fieldCount = std::tuple_size_v<std::remove_cvref_t<decltype(RowTraits<R>::fields)>>;

template <class R, std::size_t I>
FieldType<R, I> readField(sqlite3_stmt* s, int index) {
  using F = FieldType<R, I>;
  using Value = typename Nullable<F>::Value;
  constexpr const TableInfo& table = RowTraits<R>::table;
  if (sqlite3_column_type(s, index) == SQLITE_NULL) {
    if constexpr (Nullable<F>::value) {
      return std::nullopt;
    } else {
      throwUnexpectedNull(table.name, table.columns[I]);
    }
  }
  return FieldCodec<Value>::read(s, index, table.name, table.columns[I]);
}

template <class F>
void fieldText(std::string& out, const F& value) {
  if constexpr (Nullable<F>::value) {
    if (!value) {
      out += "null";
      return;
    }
    FieldCodec<typename Nullable<F>::Value>::text(out, *value);
  } else {
    FieldCodec<F>::text(out, value);
  }
}

template <class F>
nlohmann::ordered_json fieldJson(const F& value) {
  if constexpr (Nullable<F>::value) {
    if (!value) return nullptr;
    return FieldCodec<typename Nullable<F>::Value>::json(*value);
  } else {
    return FieldCodec<F>::json(value);
  }
}

template <class F>
std::size_t fieldHash(const F& value) {
  if constexpr (Nullable<F>::value) {
    return value ? combine(1, FieldCodec<typename Nullable<F>::Value>::hash(*value)) : 0;
  } else {
    return FieldCodec<F>::hash(value);
  }
}

template <class T>
bool cellIsNull(const Cell<T>& cell) {
  return cell.isNull() || FieldCodec<T>::isNull(*cell.value());
}

template <class T>
void cellText(std::string& out, const Cell<T>& cell) {
  if (!cell.present()) {
    out += "absent";
  } else if (cell.isNull()) {
    out += "null";
  } else {
    FieldCodec<T>::text(out, *cell.value());
  }
}

template <class T>
SqlValue cellValue(const Cell<T>& cell) {
  return cellIsNull(cell) ? SqlValue() : FieldCodec<T>::bind(*cell.value());
}

template <class R, class F>
void forEachField(F&& f) {
  static_assert(std::tuple_size_v<std::remove_cvref_t<decltype(RowTraits<R>::cells)>> == fieldCount<R>,
                "a partial row has one cell per field");
  static_assert(RowTraits<R>::table.columns.size() == fieldCount<R>, "a row has one field per column");
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (f(std::integral_constant<std::size_t, I>{}, RowTraits<R>::table.columns[I]), ...);
  }
  (std::make_index_sequence<fieldCount<R>>{});
}

template <class C>
const auto& cellAt(const C& companion, auto index) {
  return companion.*std::get<decltype(index)::value>(RowTraits<typename C::Row>::cells);
}

template <class R>
const auto& fieldAt(const R& row, auto index) {
  return row.*std::get<decltype(index)::value>(RowTraits<R>::fields);
}

}  // namespace codec

// Builds a row from the current result row; indices[i] is the result column of the table's column i.
template <RowType R>
R readRow(sqlite3_stmt* statement, const int* indices) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return R{codec::readField<R, I>(statement, indices[I])...};
  }
  (std::make_index_sequence<codec::fieldCount<R>>{});
}

// The present cells in column order (the link tables' rowid cell last); what an insert or update sends.
template <CompanionType C>
std::vector<ColumnValue> columnsToWrite(const C& companion) {
  using R = typename C::Row;
  std::vector<ColumnValue> out;
  out.reserve(codec::fieldCount<R> + 1);
  codec::forEachField<R>([&](auto i, const ColumnInfo& column) {
    const auto& cell = codec::cellAt(companion, i);
    if (cell.present()) out.push_back({column.name, codec::cellValue(cell)});
  });
  if constexpr (RowTraits<R>::hasRowidCell) {
    if (companion.rowid.present()) out.push_back({"rowid", codec::cellValue(companion.rowid)});
  }
  return out;
}

// The partial row's text form, e.g. `TodosCompanion(id: absent, title: Buy milk, ...)`.
template <CompanionType C>
std::string companionText(const C& companion) {
  using R = typename C::Row;
  std::string out(RowTraits<R>::companionName);
  out += '(';
  codec::forEachField<R>([&](auto i, const ColumnInfo& column) {
    if (i > 0) out += ", ";
    out += column.field;
    out += ": ";
    codec::cellText(out, codec::cellAt(companion, i));
  });
  if constexpr (RowTraits<R>::hasRowidCell) {
    out += ", rowid: ";
    codec::cellText(out, companion.rowid);
  }
  out += ')';
  return out;
}

// Throws InvalidDataError listing every failing cell when the partial row may not be written.
template <CompanionType C>
void validate(const C& companion, bool isInsert) {
  using R = typename C::Row;
  std::string failures;
  const auto fail = [&](std::string_view field, const std::string& reason) {
    failures += "\u2022 ";
    failures += field;
    failures += ": ";
    failures += reason;
    failures += '\n';
  };
  codec::forEachField<R>([&](auto i, const ColumnInfo& column) {
    const auto& cell = codec::cellAt(companion, i);
    if (!cell.present()) {
      if (isInsert && column.requiredOnInsert) fail(column.field, "This value was required, but isn't present");
      return;
    }
    if (codec::cellIsNull(cell)) {
      if (!column.nullable) {
        fail(column.field,
             "This column is not nullable and doesn't have a default value. Null fields thus can't be inserted.");
      }
      return;
    }
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(*cell.value())>, QString>) {
      if (column.maxLength == 0) return;
      const qsizetype length = cell.value()->size();
      if (length < column.minLength) {
        fail(column.field, "Must at least be " + std::to_string(column.minLength) + " characters long.");
      } else if (length > column.maxLength) {
        fail(column.field, "Must at most be " + std::to_string(column.maxLength) + " characters long.");
      }
    }
  });
  if (!failures.empty()) {
    throw InvalidDataError("Sorry, " + companionText(companion) + " cannot be used for that because: \n" + failures);
  }
}

// The row's text form, e.g. `Todo(id: 1, title: Buy milk, description: null, ...)`; for diagnostics only.
template <RowType R>
std::string rowText(const R& row) {
  std::string out(RowTraits<R>::rowName);
  out += '(';
  codec::forEachField<R>([&](auto i, const ColumnInfo& column) {
    if (i > 0) out += ", ";
    out += column.field;
    out += ": ";
    codec::fieldText(out, codec::fieldAt(row, i));
  });
  out += ')';
  return out;
}

// The row's JSON map form: field names in field order, date-times as milliseconds, empty fields as null.
template <RowType R>
nlohmann::ordered_json toJson(const R& row) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  codec::forEachField<R>([&](auto i, const ColumnInfo& column) {
    out[std::string(column.field)] = codec::fieldJson(codec::fieldAt(row, i));
  });
  return out;
}

template <RowType R>
std::size_t qHash(const R& row, std::size_t seed = 0) {
  codec::forEachField<R>(
      [&](auto i, const ColumnInfo&) { seed = codec::combine(seed, codec::fieldHash(codec::fieldAt(row, i))); });
  return seed;
}

}  // namespace vellora

template <vellora::RowType R>
struct std::hash<R> {
  std::size_t operator()(const R& row) const { return vellora::qHash(row); }
};
