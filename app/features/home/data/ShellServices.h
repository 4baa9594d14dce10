#pragma once

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

#include "core/di/Provider.h"

namespace vellora {

class ClearAllData;
class ReviewNotifier;
class ShowReviewNotifier;

// What the shell, the settings screen and the onboarding reach of the application's services, built from the
// container of the scope (`dependProvider`) and the global states over it. A scope without a container (a bare
// QML engine) leaves the screens on their defaults: every view enabled, notifications treated as permitted,
// nothing stored and nothing cleared. Tests may override the provider.
struct ShellServices {
  // The enabled task views: an object with the QStringList property "viewNames" and its notify signal.
  QPointer<QObject> todoViews;
  // Whether notifications are permitted.
  std::function<QFuture<bool>()> checkNotificationPermission;
  // Shows the dialog that asks to allow notifications over the window of `context` (a QML object); completes
  // when it closes, whichever button closed it.
  std::function<QFuture<void>(QObject* context)> showPermissionDialog;
  // Whether the review request may be offered now, and the request itself.
  QPointer<ShowReviewNotifier> showReview;
  QPointer<ReviewNotifier> review;
  // Stores that the introduction has been finished.
  std::function<QFuture<void>()> setOnboardingCompleted;
  // The settings' clear-all-data action.
  std::shared_ptr<ClearAllData> clearAllData;
  // The version line's parts: application name, version and build number.
  QString appName;
  QString version;
  QString buildNumber;
};

// Built on first read from the scope's container; what the container lacks stays empty.
extern const Provider<ShellServices> shellServicesProvider;

// Asks `checkPermission` and, when notifications are not permitted (or the check failed), shows `showDialog`
// over `context`; completes when that is over, bound to `context` (dropped if it goes first). Never fails:
// problems go to the debug log. A missing check counts as permitted, a missing dialog as closed at once.
QFuture<void> askForNotifications(const std::function<QFuture<bool>()>& checkPermission,
                                  const std::function<QFuture<void>(QObject*)>& showDialog, QObject* context);

// The services of the provider scope of a QML object, or null when it has none.
[[nodiscard]] ShellServices* shellServicesOf(const QObject* qmlObject);

}  // namespace vellora
