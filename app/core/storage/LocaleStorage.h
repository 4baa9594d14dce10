#pragma once

#include <QFuture>
#include <QString>
#include <cstdint>
#include <optional>

namespace vellora {

// Typed key-value access to the application's preferences. Reads come from memory; writes complete once the
// value is on disk. A key is always written and read with one type; reading it as another type throws
// PreferenceTypeError.
class LocaleStorage {
 public:
  virtual ~LocaleStorage() = default;

  [[nodiscard]] virtual std::optional<QString> getString(const QString& key) const = 0;
  virtual QFuture<void> setString(const QString& key, const QString& value) = 0;
  [[nodiscard]] virtual std::optional<bool> getBool(const QString& key) const = 0;
  virtual QFuture<void> setBool(const QString& key, bool value) = 0;
  [[nodiscard]] virtual std::optional<std::int64_t> getInt(const QString& key) const = 0;
  virtual QFuture<void> setInt(const QString& key, std::int64_t value) = 0;
  // Removing a key that is not there completes normally.
  virtual QFuture<void> remove(const QString& key) = 0;
};

}  // namespace vellora
