#pragma once

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "features/notification/data/LocalNotifications.h"
#include "features/notification/data/PermissionDialogRequest.h"

namespace vellora {

// Task reminders as local notifications, keyed by task id: at most one is pending per id. The one way the
// application talks to the platform's notification service. Scheduling and cancelling never fail towards the
// caller (problems go to the debug log); an error of initialize does. The platform's requests for the
// notification settings come here too: a request "showNotificationSettings" becomes permissionDialogRequested and
// is answered as that request is (at once while nobody listens); any other request is answered at once.
class NotificationService : public QObject {
  Q_OBJECT

 public:
  // The platform service is shared for the whole process.
  explicit NotificationService(std::shared_ptr<LocalNotifications> platform);
  ~NotificationService() override;

  // Initialises the platform service as "Vellora" and takes the taps on notifications; `missedBody` marks the
  // reminders that came due while the application was not running (LocalNotificationSettings::missedBody).
  // Fails when the platform fails; a platform that reports itself unusable leaves every later schedule and
  // cancel a logged no-op.
  QFuture<void> initialize(std::function<QString(const QDateTime& at, const QString& body)> missedBody = {});
  // Whether notifications are permitted.
  virtual QFuture<bool> checkPermission();

  // Shows `title` and `body` at `time` (local); replaces what is pending under `id`. A time before now shows
  // nothing.
  virtual QFuture<void> scheduleNotification(std::int64_t id, const QString& title, const QString& body,
                                             const QDateTime& time);
  // Removes what is pending under `id`, if anything.
  virtual QFuture<void> cancelNotification(std::int64_t id);
  // Removes every pending reminder (clearing all data).
  virtual QFuture<void> cancelAllNotifications();

  // Opens the system's notification settings of this application; fails when that is not possible.
  virtual QFuture<void> openNotificationSettings();

  // The debug-log line of a tapped notification: its action id, then its payload.
  static void notificationTapBackground(const NotificationResponse& response);

 signals:
  // The platform asks to show the dialog that asks to allow notifications: the listener opens it and answers
  // `request` once it has closed.
  void permissionDialogRequested(vellora::PermissionDialogRequest request);

 protected:
  // For stand-ins that replace every operation; no platform behind them.
  NotificationService() = default;

 private:
  enum class State { created, usable, unusable };

  // The failure of an operation that needs a usable platform, or none.
  [[nodiscard]] const char* unusableReason() const;
  // The answer to the platform's request `method` for the notification settings.
  QFuture<void> answerSettingsRequest(const QString& method);

  std::shared_ptr<LocalNotifications> platform_;
  State state_ = State::created;
};

}  // namespace vellora
