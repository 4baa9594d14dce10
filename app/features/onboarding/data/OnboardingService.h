#pragma once

#include <QFuture>
#include <memory>

#include "core/storage/LocaleStorage.h"

namespace vellora {

// Whether the first-run introduction has been finished: the bool preference "onboarding_completed". Nothing
// removes the flag, clearing all data included.
class OnboardingService {
 public:
  static constexpr const char* kCompletedKey = "onboarding_completed";

  explicit OnboardingService(std::shared_ptr<LocaleStorage> storage);

  // True only when the flag holds true: absent, false, or a value of another type all give false.
  [[nodiscard]] QFuture<bool> isOnboardingCompleted() const;
  // Stores the flag; the future fails with the storage's error when the write fails.
  QFuture<void> setOnboardingCompleted();

 private:
  std::shared_ptr<LocaleStorage> storage_;
};

}  // namespace vellora
