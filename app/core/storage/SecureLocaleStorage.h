#pragma once

#include <QFuture>
#include <QString>
#include <cstdint>
#include <optional>

namespace vellora {

// The platform's secure key-value store, seen as integers. Unlike the preferences, every read waits for the
// platform.
class SecureLocaleStorage {
 public:
  virtual ~SecureLocaleStorage() = default;

  // Completes once the platform has stored the value's decimal text under `key`.
  virtual QFuture<void> setInt(const QString& key, std::int64_t value) = 0;
  // The integer under `key`: absent when the key was never written or its text is not a decimal integer.
  virtual QFuture<std::optional<std::int64_t>> getInt(const QString& key) = 0;
};

}  // namespace vellora
