#pragma once

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>

#include "features/notification/data/LocalNotifications.h"

namespace vellora {

// Task reminders as local notifications, keyed by task id: at most one is pending per id. The one way the
// application talks to the platform's notification service. Scheduling and cancelling never fail towards the
// caller (problems go to the debug log); an error of initialize does.
class NotificationService {
 public:
  // The platform service is shared for the whole process.
  explicit NotificationService(std::shared_ptr<LocalNotifications> platform);
  virtual ~NotificationService();
  NotificationService(const NotificationService&) = delete;
  NotificationService& operator=(const NotificationService&) = delete;

  // Initialises the platform service as "Vellora" and takes the taps on notifications. Fails when the platform
  // fails; a platform that reports itself unusable leaves every later schedule and cancel a logged no-op.
  QFuture<void> initialize();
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

  // Lets the platform ask for the notification settings: a request "showNotificationSettings" shows the
  // permission dialog over `context` (an item of the root window) and is answered once the dialog closes;
  // any other request is answered at once. Calling again replaces the context.
  void setSettingsCallback(QObject* context);

  // The debug-log line of a tapped notification: its action id, then its payload.
  static void notificationTapBackground(const NotificationResponse& response);

 protected:
  // For stand-ins that replace every operation; no platform behind them.
  NotificationService() = default;

 private:
  enum class State { created, usable, unusable };

  // The failure of an operation that needs a usable platform, or none.
  [[nodiscard]] const char* unusableReason() const;

  std::shared_ptr<LocalNotifications> platform_;
  State state_ = State::created;
  QPointer<QObject> settingsContext_;
};

}  // namespace vellora
