#pragma once

#include <memory>

#include "core/storage/LocaleStorage.h"
#include "core/storage/PreferenceStore.h"

namespace vellora {

// The application's preferences over the platform preference store.
// It adds no defaults or validation: every caller owns the meaning and default of its keys.
class LocaleStorageImpl final : public LocaleStorage {
 public:
  explicit LocaleStorageImpl(std::shared_ptr<PreferenceStore> store);

  [[nodiscard]] std::optional<QString> getString(const QString& key) const override;
  QFuture<void> setString(const QString& key, const QString& value) override;
  [[nodiscard]] std::optional<bool> getBool(const QString& key) const override;
  QFuture<void> setBool(const QString& key, bool value) override;
  [[nodiscard]] std::optional<std::int64_t> getInt(const QString& key) const override;
  QFuture<void> setInt(const QString& key, std::int64_t value) override;
  QFuture<void> remove(const QString& key) override;

 private:
  template <typename T>
  std::optional<T> typed(const QString& key, const char* typeName) const;
  QFuture<void> write(const QString& key, PreferenceValue value);

  std::shared_ptr<PreferenceStore> store_;
};

}  // namespace vellora
