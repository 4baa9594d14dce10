#include "features/onboarding/data/OnboardingService.h"

#include "core/storage/PreferenceStore.h"
#include "core/utils/Futures.h"
#include "features/onboarding/OnboardingLogging.h"

namespace vellora {

OnboardingService::OnboardingService(std::shared_ptr<LocaleStorage> storage) : storage_(std::move(storage)) {}

QFuture<bool> OnboardingService::isOnboardingCompleted() const {
  bool completed = false;
  try {
    completed = storage_->getBool(QString::fromLatin1(kCompletedKey)).value_or(false);
  } catch (const PreferenceTypeError& error) {
    // A flag that is not a boolean was not written by us; the introduction shows again and then rewrites it.
    qCWarning(lcOnboarding).noquote() << error.what();
  }
  return readyFuture(completed);
}

QFuture<void> OnboardingService::setOnboardingCompleted() {
  return storage_->setBool(QString::fromLatin1(kCompletedKey), true);
}

}  // namespace vellora
