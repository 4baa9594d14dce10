/*
 * Runs the two buttons of the permission dialog. Both end in close(), which emits closed once;
 * allow() gets there only after the settings request has succeeded.
 */
#include "AlertRequestNotificationModel.h"

#include "features/notification/NotificationLogging.h"
#include "features/notification/data/NotificationService.h"

namespace vellora {

AlertRequestNotificationModel::AlertRequestNotificationModel(QObject* parent) : QObject(parent) {}

void AlertRequestNotificationModel::allow() {
  // A second tap while the request runs, or a tap after closing, must not open the settings again.
  if (!open_ || requesting_) return;
  if (!service_) {
    qCDebug(lcNotification).noquote() << "Opening the notification settings failed: no notification service";
    return;
  }
  requesting_ = true;
  emit requestingChanged();
  QFuture<void> request;
  // The service throws directly when it has no platform, before there is a future to attach
  // onFailed to.
  try {
    request = service_->openNotificationSettings();
  } catch (const std::exception& error) {
    qCDebug(lcNotification).noquote() << "Opening the notification settings failed:" << error.what();
    requesting_ = false;
    emit requestingChanged();
    return;
  }
  request
      .then(this,
            [this] {
              // Reset before closing, so listeners of closed no longer see a running request.
              requesting_ = false;
              emit requestingChanged();
              close();
            })
      .onFailed(this, [this](const std::exception& error) {
        qCDebug(lcNotification).noquote() << "Opening the notification settings failed:" << error.what();
        requesting_ = false;
        emit requestingChanged();
      });
}

void AlertRequestNotificationModel::dontAllow() { close(); }

void AlertRequestNotificationModel::close() {
  // The user may have closed the dialog while the request ran; its completion then changes
  // nothing.
  if (!open_) return;
  open_ = false;
  emit closed();
}

}  // namespace vellora
