/*
 * Collects what the settings screens need from a provider scope into one shared SettingsServices,
 * and finds that object for a QML object. A missing review service or clear-all-data action leaves
 * its fields empty instead of failing the whole read.
 */
#include "features/settings/notifiers/SettingsProviders.h"

#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "features/review/notifiers/ReviewNotifier.h"
#include "features/review/notifiers/ShowReviewNotifier.h"
#include "features/settings/data/ClearAllData.h"

namespace vellora {

const Provider<SettingsServices> settingsServicesProvider([](ProviderScope& scope) {
  RootContainer& container = scope.read(dependProvider);
  auto services = std::make_shared<SettingsServices>();
  services->notifications = container.notificationService;
  // ShowReviewNotifier takes the service by reference and asks it on construction, so both review
  // providers are read only when the container has one.
  if (container.reviewService) {
    services->showReview = &scope.read(showReviewNotifierProvider);
    services->review = &scope.read(reviewNotifierProvider);
  }
  try {
    services->clearAllData = scope.readShared(clearAllDataProvider);
  } catch (const UnimplementedProviderError&) {
    // Not wired here: the danger zone says that clearing is not available.
  }
  services->packageInfo = container.packageInfo;
  return services;
});

const Provider<ClearAllData> clearAllDataProvider([](ProviderScope&) -> std::shared_ptr<ClearAllData> {
  throw UnimplementedProviderError("clearAllDataProvider has no value here: the composition root builds it");
});

SettingsServices* settingsServicesOf(const QObject* qmlObject) {
  ProviderScope* scope = ProviderScope::of(qmlObject);
  if (scope == nullptr) return nullptr;
  // The provider already handles a missing clearAllDataProvider itself, so the error caught here
  // comes from another provider it reads, such as dependProvider.
  try {
    return &scope->read(settingsServicesProvider);
  } catch (const UnimplementedProviderError&) {
    return nullptr;
  }
}

}  // namespace vellora
