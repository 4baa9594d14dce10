#pragma once

#include <QFuture>
#include <map>
#include <stdexcept>

#include "core/storage/LocaleStorage.h"
#include "core/storage/PreferenceStore.h"
#include "core/theme/SystemBrightnessSource.h"
#include "core/utils/Futures.h"

namespace vellora::test {

// A desktop whose colour scheme the test sets. Made `answered = false`, it reads as light until answer().
class FakeBrightnessSource final : public SystemBrightnessSource {
 public:
  explicit FakeBrightnessSource(Brightness brightness = Brightness::light, bool answered = true)
      : brightness_(brightness), answered_(answered) {}
  [[nodiscard]] Brightness brightness() const override { return brightness_; }
  [[nodiscard]] bool hasAnswered() const override { return answered_; }
  void set(Brightness brightness) {
    brightness_ = brightness;
    emit brightnessChanged();
  }
  // The desktop's first answer.
  void answer(Brightness brightness) {
    answered_ = true;
    set(brightness);
    emit answered();
  }

 private:
  Brightness brightness_;
  bool answered_;
};

// Preferences in memory; booleans only, which is all the theme stores. `failWrites` makes every write fail the
// way a full disk would, after memory took the value (as the real store does).
class MemoryStorage final : public LocaleStorage {
 public:
  bool failWrites = false;
  std::map<QString, bool> bools;
  std::map<QString, QString> strings;

  [[nodiscard]] std::optional<QString> getString(const QString& key) const override {
    if (auto it = strings.find(key); it != strings.end()) return it->second;
    return std::nullopt;
  }
  QFuture<void> setString(const QString& key, const QString& value) override {
    strings[key] = value;
    return done();
  }
  [[nodiscard]] std::optional<bool> getBool(const QString& key) const override {
    if (strings.count(key)) throw PreferenceTypeError("Preference \"" + key.toStdString() + "\" is not a bool");
    if (auto it = bools.find(key); it != bools.end()) return it->second;
    return std::nullopt;
  }
  QFuture<void> setBool(const QString& key, bool value) override {
    strings.erase(key);
    bools[key] = value;
    return done();
  }
  [[nodiscard]] std::optional<std::int64_t> getInt(const QString&) const override { return std::nullopt; }
  QFuture<void> setInt(const QString&, std::int64_t) override { return done(); }
  QFuture<void> remove(const QString& key) override {
    bools.erase(key);
    strings.erase(key);
    return done();
  }

 private:
  QFuture<void> done() const { return failWrites ? failedFuture(std::runtime_error("disk full")) : readyFuture(); }
};

}  // namespace vellora::test
