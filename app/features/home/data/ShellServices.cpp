/*
 * Builds the ShellServices from the scope's container, leaving a service member empty when the
 * container lacks what it needs, so callers test before use. askForNotifications accepts such
 * empty functions and chains the check, the dialog and the completion through one promise.
 * shellServicesOf is the route from a QML object: it finds the object's scope and reads the
 * provider there.
 */
#include "features/home/data/ShellServices.h"

#include <QPromise>
#include <exception>

#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "core/utils/Futures.h"
#include "features/notification/data/NotificationService.h"
#include "features/notification/presentation/AlertRequestNotification.h"
#include "features/onboarding/data/OnboardingService.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/review/notifiers/ReviewNotifier.h"
#include "features/review/notifiers/ShowReviewNotifier.h"
#include "features/settings/data/ClearAllData.h"
#include "features/views/notifiers/TodoViewNotifier.h"

namespace vellora {

const Provider<ShellServices> shellServicesProvider([](ProviderScope& scope) {
  RootContainer& container = scope.read(dependProvider);
  auto services = std::make_shared<ShellServices>();
  ProviderScope* root = &scope;  // the scope outlives everything it builds
  if (container.viewService) services->todoViews = &scope.read(todoViewNotifier);
  if (std::shared_ptr<NotificationService> notifications = container.notificationService) {
    // The lambdas hold their own shared pointer, so the notification service lives as long as
    // either function does.
    services->checkNotificationPermission = [notifications] { return notifications->checkPermission(); };
    services->showPermissionDialog = [notifications](QObject* context) {
      return AlertRequestNotification::wrappedRoute(context, *notifications);
    };
  }
  if (container.reviewService) {
    services->showReview = &scope.read(showReviewNotifierProvider);
    services->review = &scope.read(reviewNotifierProvider);
  }
  if (std::shared_ptr<OnboardingService> onboarding = container.onboardingService)
    services->setOnboardingCompleted = [onboarding] { return onboarding->setOnboardingCompleted(); };
  if (container.database && container.notificationService && container.projectRepository) {
    // The steps read their providers when they run, not here, so they act on the project state of
    // that moment.
    services->clearAllData = std::make_shared<ClearAllData>(
        container.database, container.notificationService,
        ClearAllData::ProjectSteps{[root] { return root->read(activeProjectProvider).clearActiveProject(); },
                                   [root] { return root->read(projectListProvider).load(); }});
  }
  services->appName = container.packageInfo.appName;
  services->version = container.packageInfo.version;
  services->buildNumber = container.packageInfo.buildNumber;
  return services;
});

QFuture<void> askForNotifications(const std::function<QFuture<bool>()>& checkPermission,
                                  const std::function<QFuture<void>(QObject*)>& showDialog, QObject* context) {
  if (!checkPermission) return readyFuture();
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  // Bound to `context`: if it is destroyed first, the continuation is dropped, and the last
  // reference to the promise going away cancels the returned future. Taking the QFuture rather
  // than a bool lets a failed check arrive here too, where result() rethrows it; `permitted` then
  // stays false and the dialog is shown.
  checkPermission().then(context, [promise, showDialog, context](QFuture<bool> done) {
    bool permitted = false;
    try {
      permitted = done.result();
    } catch (const std::exception& error) {
      qWarning("Notification permission check failed: %s", error.what());
    }
    if (permitted || !showDialog) {
      promise->finish();
      return;
    }
    showDialog(context).then(context, [promise](QFuture<void> closed) {
      try {
        // The future has already finished, so this does not block; it only rethrows a stored
        // exception, and the promise finishes either way.
        closed.waitForFinished();
      } catch (const std::exception& error) {
        qWarning("Notification permission dialog failed: %s", error.what());
      }
      promise->finish();
    });
  });
  return promise->future();
}

ShellServices* shellServicesOf(const QObject* qmlObject) {
  ProviderScope* scope = ProviderScope::of(qmlObject);
  if (scope == nullptr) return nullptr;
  try {
    return &scope->read(shellServicesProvider);
  } catch (const UnimplementedProviderError&) {
    return nullptr;
  }
}

}  // namespace vellora
