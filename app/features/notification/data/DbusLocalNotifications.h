#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QTimer>
#include <functional>
#include <map>

#include "features/notification/data/LocalNotifications.h"

namespace vellora {

// Local notifications on a Linux desktop: the freedesktop notification service (org.freedesktop.Notifications on
// the session bus) shows them, and since that service cannot schedule, the schedule is our own: one pending
// reminder per id, shown at its instant to the second, kept in a small file so that it survives a restart and
// is armed again by initialize. A reminder leaves the file once the server has taken it: one that came due while
// no server ran waits for one to appear on the bus, and otherwise for the next start. Titles and bodies are plain text;
// markup in them is escaped for servers that read markup.
class DbusLocalNotifications final : public QObject, public LocalNotifications {
  Q_OBJECT

 public:
  // Milliseconds since the Unix epoch.
  using Clock = std::function<qint64()>;

  struct Options {
    // The schedule's file; empty: "reminders.json" in the application's data folder.
    QString scheduleFile;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Empty: the system clock.
    Clock clock;
    // The longest single wait; longer delays are waited out in steps of at most this (which also catches up
    // after a suspend or a clock change).
    int maxStepMs = 60'000;
  };

  DbusLocalNotifications();
  explicit DbusLocalNotifications(Options options, QObject* parent = nullptr);
  ~DbusLocalNotifications() override;

  QFuture<bool> initialize(const LocalNotificationSettings& settings) override;
  QFuture<void> zonedSchedule(std::int64_t id, const QString& title, const QString& body, const QDateTime& at) override;
  QFuture<void> cancel(std::int64_t id) override;
  QFuture<void> cancelAll() override;
  QFuture<bool> areNotificationsEnabled() override;
  QFuture<void> openNotificationSettings() override;
  void setSettingsHandler(std::function<QFuture<void>(const QString& method)> handler) override;

  // The ids pending now, in ascending order.
  [[nodiscard]] std::vector<std::int64_t> pendingIds() const;
  // How long the armed wait is, or -1 when nothing is pending.
  [[nodiscard]] int armedWaitMs() const;

 private slots:
  void onActionInvoked(uint notificationId, const QString& actionKey);

 private:
  struct Reminder {
    QString title;
    QString body;
    qint64 atSeconds = 0;  // since the Unix epoch
    // Its time passed while the application was not running: shown at once, marked with its time.
    bool missed = false;
    // Due and on its way to the server, or waiting for one to appear: no longer armed, still in the file.
    bool delivering = false;
    // No server took it: it is sent again once one appears on the bus.
    bool waiting = false;
    // Tells this reminder from a later one under the same id when the server's answer comes.
    quint64 serial = 0;
  };

  [[nodiscard]] qint64 nowMs() const;
  void load();
  void save() const;
  void arm();
  // Arms the timer for the schedule in memory and writes it; a failed write fails the future with
  // `failurePrefix` before the cause.
  QFuture<void> armAndSave(const char* failurePrefix);
  void fireDue();
  // Sends the reminders that are due but were not shown (no server ran) again, as a server appears.
  void redeliver();
  void show(std::int64_t id, const Reminder& reminder);
  // The server took the reminder (or, `taken` false, did not): it leaves the schedule (or waits for a server),
  // unless it was replaced or cancelled meanwhile.
  void answered(std::int64_t id, quint64 serial, bool taken);
  void close(std::int64_t id);

  Options options_;
  bool initialized_ = false;
  LocalNotificationSettings settings_;
  std::map<std::int64_t, Reminder> pending_;
  // The server's notification id of each task's notification on screen, so that a later one replaces it.
  QHash<std::int64_t, uint> shown_;
  // Counts of cancels per id and of cancel-alls, so that a notification still on its way to the server when
  // its task's reminder is cancelled is closed once it arrives.
  QHash<std::int64_t, quint64> cancellations_;
  quint64 allCancellations_ = 0;
  quint64 lastSerial_ = 0;
  QTimer timer_;
  std::function<QFuture<void>(const QString&)> settingsHandler_;
};

}  // namespace vellora
