#include "features/onboarding/presentation/OnboardingScreenModel.h"

#include <QMetaEnum>
#include <exception>

#include "core/analytics/Analytics.h"
#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "features/notification/data/NotificationService.h"
#include "features/notification/presentation/AlertRequestNotification.h"
#include "features/onboarding/OnboardingLogging.h"
#include "features/onboarding/data/OnboardingService.h"

namespace vellora {

OnboardingScreenModel::OnboardingScreenModel(QObject* parent) : OnboardingScreenModel(analytics(), parent) {}

OnboardingScreenModel::OnboardingScreenModel(BaseAnalytics& analytics, QObject* parent)
    : QObject(parent), analytics_(analytics) {}

void OnboardingScreenModel::componentComplete() {
  // A scope without a container (a bare QML engine) leaves the defaults: permitted, nothing stored.
  ProviderScope* scope = ProviderScope::of(this);
  if (scope == nullptr) return;
  const RootContainer* container = nullptr;
  try {
    container = &scope->read(dependProvider);
  } catch (const UnimplementedProviderError&) {
    return;
  }
  if (std::shared_ptr<NotificationService> notifications = container->notificationService) {
    setPermissionCheck([notifications] { return notifications->checkPermission(); });
    setPermissionDialog(AlertRequestNotification::dialogOf(notifications));
  }
  if (std::shared_ptr<OnboardingService> onboarding = container->onboardingService)
    setStoreCompleted([onboarding] { return onboarding->setOnboardingCompleted(); });
}

QString OnboardingScreenModel::stepName() const {
  return QString::fromLatin1(QMetaEnum::fromType<Step>().valueToKey(static_cast<int>(step_)));
}

double OnboardingScreenModel::progress() const { return (static_cast<int>(step_) + 1) / 4.0; }

void OnboardingScreenModel::goToNextStep() {
  analytics_.logEvent(QStringLiteral("onboarding_step_") + stepName());
  if (step_ == Step::getStarted) {
    completeOnboarding();
    return;
  }
  step_ = static_cast<Step>(static_cast<int>(step_) + 1);
  emit stepChanged();
}

void OnboardingScreenModel::back() {
  if (step_ == Step::welcome) return;
  step_ = static_cast<Step>(static_cast<int>(step_) - 1);
  emit stepChanged();
}

void OnboardingScreenModel::requestNotificationPermission() {
  if (busy_) return;
  setBusy(true);
  // Bound to this model: an answer that arrives after the screen has gone is dropped.
  askForNotifications(checkPermission_, permissionDialog_, this).then(this, [this] {
    setBusy(false);
    goToNextStep();
  });
}

void OnboardingScreenModel::completeOnboarding() {
  analytics_.logEvent(QStringLiteral("onboarding_complete"));
  if (storeCompleted_) {
    // Not awaited: a failed write only means the introduction shows again at the next start.
    storeCompleted_().onFailed([](const std::exception& error) {
      qCWarning(lcOnboarding, "Storing the finished onboarding failed: %s", error.what());
    });
  }
  emit completed();
}

void OnboardingScreenModel::setBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  emit busyChanged();
}

}  // namespace vellora
