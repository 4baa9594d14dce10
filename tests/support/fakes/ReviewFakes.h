#pragma once

#include <map>
#include <stdexcept>

#include "core/storage/SecureLocaleStorage.h"
#include "core/utils/Futures.h"
#include "features/review/data/InAppReview.h"

namespace vellora::test {

// The secure store in memory, holding texts as the platform store does.
class MemorySecureStorage final : public SecureLocaleStorage {
 public:
  std::map<QString, QString> texts;

  QFuture<void> setInt(const QString& key, std::int64_t value) override {
    texts[key] = QString::number(value);
    return readyFuture();
  }
  QFuture<std::optional<std::int64_t>> getInt(const QString& key) override {
    std::optional<std::int64_t> value;
    if (auto it = texts.find(key); it != texts.end()) {
      bool ok = false;
      const qlonglong number = it->second.toLongLong(&ok);
      if (ok) value = number;
    }
    return readyFuture(value);
  }
};

// A store's review request whose availability the test sets; counts the requests shown.
class FakeInAppReview final : public InAppReview {
 public:
  enum class Answer { available, unavailable, fails };
  Answer answer = Answer::available;
  int requests = 0;

  QFuture<bool> isAvailable() override {
    if (answer != Answer::fails) return readyFuture(answer == Answer::available);
    return failedFuture<bool>(std::runtime_error("store unreachable"));
  }
  QFuture<void> requestReview() override {
    ++requests;
    return readyFuture();
  }
};

}  // namespace vellora::test
