/*
 * Keeps preferences of several types in one public map, which a test can fill or inspect directly.
 * The typed getters share one checked lookup; the setters and removal share one write path that
 * counts the call and picks the returned future.
 */
#pragma once

#include <map>
#include <stdexcept>

#include "core/storage/LocaleStorage.h"
#include "core/storage/PreferenceStore.h"
#include "core/utils/Futures.h"

namespace vellora::test {

// An in-memory preference store; `failWrites` makes every write fail its future, as a full disk would.
class FakeLocaleStorage final : public LocaleStorage {
 public:
  bool failWrites = false;
  // Removals and failed writes count too: a setBool followed by a remove gives 2, whatever
  // `failWrites` says.
  int writes = 0;
  std::map<QString, PreferenceValue> values;

  std::optional<QString> getString(const QString& key) const override { return read<QString>(key); }
  QFuture<void> setString(const QString& key, const QString& value) override { return write(key, value); }
  std::optional<bool> getBool(const QString& key) const override { return read<bool>(key); }
  QFuture<void> setBool(const QString& key, bool value) override { return write(key, value); }
  std::optional<std::int64_t> getInt(const QString& key) const override { return read<std::int64_t>(key); }
  QFuture<void> setInt(const QString& key, std::int64_t value) override { return write(key, value); }
  QFuture<void> remove(const QString& key) override {
    values.erase(key);
    // With no value, write ignores the key and only counts the call and picks the future, so a
    // removal that fails has still erased the entry.
    return write(QString(), std::nullopt);
  }

 private:
  template <typename T>
  std::optional<T> read(const QString& key) const {
    const auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    // The stored type must match exactly: an integer read through getBool throws, while a missing
    // key gives nullopt.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    throw PreferenceTypeError("Preference \"" + key.toStdString() + "\" has another type");
  }

  QFuture<void> write(const QString& key, std::optional<PreferenceValue> value) {
    ++writes;
    // Memory keeps the new value either way, like the real store.
    if (value) values.insert_or_assign(key, *value);
    return failWrites ? failedFuture(std::runtime_error("disk full")) : readyFuture();
  }
};

}  // namespace vellora::test
