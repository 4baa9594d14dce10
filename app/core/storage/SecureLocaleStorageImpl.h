#pragma once

#include "core/storage/SecureLocaleStorage.h"

namespace vellora {

class PlatformChannel;

// The secure store over the runner's "secure_storage" plugin, which keeps texts only. Errors of the platform
// store fail the returned future; a missing key is never an error.
class SecureLocaleStorageImpl final : public SecureLocaleStorage {
 public:
  // The channel outlives the store.
  explicit SecureLocaleStorageImpl(PlatformChannel& channel);

  QFuture<void> setInt(const QString& key, std::int64_t value) override;
  QFuture<std::optional<std::int64_t>> getInt(const QString& key) override;

  // The integer a stored text stands for: an optional minus sign and decimal digits, nothing else, within
  // the 64-bit range.
  [[nodiscard]] static std::optional<std::int64_t> parseDecimal(const QString& text);

 private:
  PlatformChannel& channel_;
};

}  // namespace vellora
