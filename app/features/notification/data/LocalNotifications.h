#pragma once

#include <QDateTime>
#include <QFuture>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>

namespace vellora {

// How old a reminder missed while the application was not running may be and still be shown at the next start.
inline constexpr std::chrono::hours kMissedReminderWindow{24};

// What a tapped notification reports: the action the user chose ("" for the notification itself) and the
// payload the notification carried.
struct NotificationResponse {
  QString actionId;
  QString payload;
};

// Fixed settings of the platform's notification service.
struct LocalNotificationSettings {
  // Shown by the desktop as the sender of every notification.
  QString applicationName;
  // Receives taps on notifications, on the UI thread.
  std::function<void(const NotificationResponse&)> onTap;
  // The body of a reminder whose time passed while the application was not running, shown at the next start:
  // the stored body marked with the reminder's time. Empty: such a reminder shows its stored body.
  std::function<QString(const QDateTime& at, const QString& body)> missedBody;
};

// The platform's local-notification service: shows a notification with a title line and a body line at an
// instant, at most one pending per id. A reminder whose instant passed while the application was not running is
// shown once at the next start when it is at most kMissedReminderWindow old (marked by missedBody), and dropped
// when it is older. Every operation completes on the UI thread; failures fail the future.
class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;

  // Prepares the service; the result says whether it is usable. Scheduling before this fails.
  virtual QFuture<bool> initialize(const LocalNotificationSettings& settings) = 0;
  // Shows `title` and `body` at `at` (to the whole second), replacing what is pending under `id`. A time in
  // the past is refused.
  virtual QFuture<void> zonedSchedule(std::int64_t id, const QString& title, const QString& body,
                                      const QDateTime& at) = 0;
  // Removes what is pending under `id`; an id with nothing pending is no error.
  virtual QFuture<void> cancel(std::int64_t id) = 0;
  // Removes everything pending.
  virtual QFuture<void> cancelAll() = 0;
  // Whether the user lets the application show notifications.
  virtual QFuture<bool> areNotificationsEnabled() = 0;
  // Opens the system's notification settings of this application; completes when the request has returned.
  virtual QFuture<void> openNotificationSettings() = 0;
  // The platform asks the application to show its notification settings through `handler` (method name in,
  // completion out). Installing again replaces the handler.
  virtual void setSettingsHandler(std::function<QFuture<void>(const QString& method)> handler) = 0;
};

}  // namespace vellora
