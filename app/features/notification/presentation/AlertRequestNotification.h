#pragma once

#include <QFuture>
#include <functional>
#include <memory>

class QObject;

namespace vellora {

class NotificationService;

// The one dialog that asks the user to allow notifications (AlertRequestNotification.qml over
// AlertRequestNotificationModel, the route "/notifications/permission"): a centred alert that a tap outside does
// not close.
class AlertRequestNotification {
 public:
  // Shows the dialog in the window of `context` (an object that QML created) and completes when it closes.
  // Fails when `context` belongs to no window with an overlay layer.
  static QFuture<void> wrappedRoute(QObject* context, NotificationService& service);
  // Shows the dialog in the window of `context` for each of the platform's requests for it that `service`
  // passes on (permissionDialogRequested), and answers the request once the dialog closes, or with the failure
  // when it cannot open. Once `context` is gone, the requests are answered at once.
  static void showOnRequest(NotificationService& service, QObject* context);
  // The dialog of `service` as the screens that ask for notifications take it: shown over the window of its
  // argument.
  [[nodiscard]] static std::function<QFuture<void>(QObject* context)> dialogOf(
      std::shared_ptr<NotificationService> service);
};

// Asks `checkPermission` and, when notifications are not permitted (or the check failed), shows `showDialog`
// over `context`; completes when that is over, bound to `context` (dropped if it goes first). Never fails:
// problems go to the debug log. A missing check counts as permitted, a missing dialog as closed at once.
QFuture<void> askForNotifications(const std::function<QFuture<bool>()>& checkPermission,
                                  const std::function<QFuture<void>(QObject*)>& showDialog, QObject* context);

}  // namespace vellora
