/*
 * Passes reminder calls on to the platform's notification service and logs failures of scheduling
 * and cancelling instead of handing them to the caller. initialize has to complete first: it
 * records in state_ whether the platform is usable, and scheduling and cancelling look at state_
 * before they touch the platform. Permission checks and opening the settings do not look at it. In
 * the other direction, the handler installed by the constructor turns a platform request into a
 * signal whose shared answer goes back to the platform as a future.
 */
#include "features/notification/data/NotificationService.h"

#include <QMetaMethod>
#include <QPointer>
#include <stdexcept>

#include "core/utils/Futures.h"
#include "features/notification/NotificationLogging.h"

namespace vellora {

namespace {

const QString kShowSettingsMethod = QStringLiteral("showNotificationSettings");

// Completes normally whatever `future` does; a failure goes to the debug log under `what`.
QFuture<void> logged(QFuture<void> future, const char* what) {
  // The handler returns normally, which turns the failed future into a completed one. `what` is
  // kept as a bare pointer until then, so pass a string literal.
  return future.onFailed(
      [what](const std::exception& error) { qCDebug(lcNotification).noquote() << what << "failed:" << error.what(); });
}

}  // namespace

NotificationService::NotificationService(std::shared_ptr<LocalNotifications> platform)
    : platform_(std::move(platform)) {
  if (!platform_) return;
  // The platform may keep the handler longer than the service lives.
  platform_->setSettingsHandler([self = QPointer<NotificationService>(this)](const QString& method) {
    // Once the service is gone the platform still gets a completed answer, so its call does not
    // stay pending.
    return self ? self->answerSettingsRequest(method) : readyFuture();
  });
}

NotificationService::~NotificationService() = default;

QFuture<void> NotificationService::initialize(std::function<QString(const QDateTime&, const QString&)> missedBody) {
  if (!platform_) throw std::logic_error("The notification service has no platform service");
  return platform_
      ->initialize({.applicationName = QStringLiteral("Vellora"),
                    .onTap = &notificationTapBackground,
                    .missedBody = std::move(missedBody)})
      .then([this](bool usable) {
        // Runs only when the platform has answered. After a failure state_ keeps its earlier
        // value, and the caller gets the error.
        state_ = usable ? State::usable : State::unusable;
        if (!usable)
          qCDebug(lcNotification).noquote() << "Notifications are not available: the platform service refused to start";
      });
}

QFuture<bool> NotificationService::checkPermission() {
  if (!platform_) return readyFuture(false);
  // A failed check counts as not permitted, so callers treat it like a refusal by the user.
  return platform_->areNotificationsEnabled().onFailed([](const std::exception& error) {
    qCDebug(lcNotification).noquote() << "Asking whether notifications are permitted failed:" << error.what();
    return false;
  });
}

const char* NotificationService::unusableReason() const {
  switch (state_) {
    case State::created:
      return "notifications are not initialised";
    case State::unusable:
      return "notifications are not available";
    case State::usable:
      break;
  }
  return nullptr;
}

QFuture<void> NotificationService::scheduleNotification(std::int64_t id, const QString& title, const QString& body,
                                                        const QDateTime& time) {
  if (const char* reason = unusableReason(); reason || !platform_) {
    qCDebug(lcNotification).noquote() << "Scheduling the reminder of task" << id
                                      << "failed:" << (reason ? reason : "no platform");
    // A refused call still returns a finished future, so callers can chain on it as on a real one.
    return readyFuture();
  }
  // The instant stays the same, only its expression changes: 12:00 UTC becomes 14:00 in a zone two
  // hours ahead. The platform refuses a past time, and logged() turns that into a log line.
  return logged(platform_->zonedSchedule(id, title, body, time.toLocalTime()), "Scheduling a reminder");
}

QFuture<void> NotificationService::cancelNotification(std::int64_t id) {
  if (const char* reason = unusableReason(); reason || !platform_) {
    qCDebug(lcNotification).noquote() << "Cancelling the reminder of task" << id
                                      << "failed:" << (reason ? reason : "no platform");
    return readyFuture();
  }
  return logged(platform_->cancel(id), "Cancelling a reminder");
}

QFuture<void> NotificationService::cancelAllNotifications() {
  if (const char* reason = unusableReason(); reason || !platform_) {
    qCDebug(lcNotification).noquote() << "Cancelling all reminders failed:" << (reason ? reason : "no platform");
    return readyFuture();
  }
  return logged(platform_->cancelAll(), "Cancelling all reminders");
}

QFuture<void> NotificationService::openNotificationSettings() {
  // Throws from the call itself rather than through the future, so a caller needs a try block as
  // well as onFailed.
  if (!platform_) throw std::logic_error("The notification service has no platform service");
  return platform_->openNotificationSettings();
}

QFuture<void> NotificationService::answerSettingsRequest(const QString& method) {
  PermissionDialogRequest request;
  // With no listener nobody would answer the request and the platform's call would stay pending,
  // so the connection is checked before emitting.
  if (method == kShowSettingsMethod &&
      isSignalConnected(QMetaMethod::fromSignal(&NotificationService::permissionDialogRequested))) {
    emit permissionDialogRequested(request);
  } else {
    request.answerNow();
  }
  // The listener's copy shares the promise, so this future follows the answer whether it came
  // during the emit or comes later.
  return request.answered();
}

void NotificationService::notificationTapBackground(const NotificationResponse& response) {
  qCDebug(lcNotification).noquote() << "Notification tapped, action:" << response.actionId;
  qCDebug(lcNotification).noquote() << "Notification tapped, payload:" << response.payload;
}

}  // namespace vellora
