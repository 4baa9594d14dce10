#include "core/storage/LocaleStorageImpl.h"

#include "core/utils/Futures.h"

namespace vellora {

LocaleStorageImpl::LocaleStorageImpl(std::shared_ptr<PreferenceStore> store) : store_(std::move(store)) {}

template <typename T>
std::optional<T> LocaleStorageImpl::typed(const QString& key, const char* typeName) const {
  const auto value = store_->value(key);
  if (!value) return std::nullopt;
  if (const T* v = std::get_if<T>(&*value)) return *v;
  throw PreferenceTypeError("Preference \"" + key.toStdString() + "\" is not a " + typeName);
}

QFuture<void> LocaleStorageImpl::write(const QString& key, PreferenceValue value) {
  // Finished at once: the value is already in memory and on disk, or the write failed.
  return immediateFuture([&] { store_->setValue(key, std::move(value)); });
}

std::optional<QString> LocaleStorageImpl::getString(const QString& key) const { return typed<QString>(key, "String"); }
QFuture<void> LocaleStorageImpl::setString(const QString& key, const QString& value) { return write(key, value); }
std::optional<bool> LocaleStorageImpl::getBool(const QString& key) const { return typed<bool>(key, "bool"); }
QFuture<void> LocaleStorageImpl::setBool(const QString& key, bool value) { return write(key, value); }
std::optional<std::int64_t> LocaleStorageImpl::getInt(const QString& key) const {
  return typed<std::int64_t>(key, "int");
}
QFuture<void> LocaleStorageImpl::setInt(const QString& key, std::int64_t value) { return write(key, value); }
QFuture<void> LocaleStorageImpl::remove(const QString& key) {
  return immediateFuture([&] { store_->remove(key); });
}

}  // namespace vellora
