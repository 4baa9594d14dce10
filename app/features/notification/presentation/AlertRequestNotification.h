#pragma once

#include <QFuture>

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
};

}  // namespace vellora
