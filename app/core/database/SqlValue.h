#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <concepts>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace vellora {

// One value bound to a statement parameter. Every value that reaches SQL travels this way; none is ever
// spliced into statement text.
class SqlValue {
 public:
  using Storage = std::variant<std::monostate, std::int64_t, double, QString, QByteArray>;

  SqlValue() = default;  // SQL NULL
  SqlValue(std::nullptr_t) {}
  SqlValue(std::nullopt_t) {}
  // Booleans bind as 1 and 0.
  template <std::integral I>
  requires(sizeof(I) < sizeof(std::int64_t) || std::is_signed_v<I>) SqlValue(I value)
      : storage_(static_cast<std::int64_t>(value)) {}
  SqlValue(double value) : storage_(value) {}
  SqlValue(QString text) : storage_(std::move(text)) {}
  SqlValue(const char* utf8) : storage_(QString::fromUtf8(utf8)) {}
  // Binds as a BLOB.
  SqlValue(QByteArray blob) : storage_(std::move(blob)) {}
  // The stored form of a date-time: whole seconds since the epoch, truncated toward zero. An invalid date-time
  // binds as NULL.
  SqlValue(const QDateTime& dateTime);
  template <class T>
  SqlValue(const std::optional<T>& value) {
    if (value) *this = SqlValue(*value);
  }

  [[nodiscard]] const Storage& storage() const { return storage_; }
  [[nodiscard]] bool isNull() const { return std::holds_alternative<std::monostate>(storage_); }
  friend bool operator==(const SqlValue&, const SqlValue&) = default;

 private:
  Storage storage_;
};

using SqlParams = std::vector<SqlValue>;

// Whole seconds since the epoch, truncated toward zero (-1.5 s becomes -1 s): the form of every stored date-time.
[[nodiscard]] std::int64_t toStoredSeconds(const QDateTime& dateTime);
// A stored date-time read back as local time.
[[nodiscard]] QDateTime fromStoredSeconds(std::int64_t seconds);

// A list of ids as one bound parameter, for "IN (SELECT value FROM json_each(?))": the statement text stays the
// same whatever the number of ids.
[[nodiscard]] SqlValue idList(const std::vector<std::int64_t>& ids);

}  // namespace vellora
