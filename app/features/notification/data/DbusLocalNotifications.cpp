/*
 * Keeps the pending reminders in a map, mirrors them in a JSON file and sends each to the
 * desktop's notification server when its second comes. One single-shot timer waits for the
 * earliest; when it fires, the due ones go out through two asynchronous calls, GetCapabilities and
 * then Notify. The reply removes a reminder from the schedule or leaves it waiting for a server to
 * appear. Scheduling and cancelling fail until initialize has loaded the file. Replies may come
 * after a reminder was replaced or cancelled, so serials and cancel counts tell which still apply.
 */
#include "features/notification/data/DbusLocalNotifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>

#include "core/utils/Futures.h"
#include "features/notification/NotificationLogging.h"

namespace vellora {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
constexpr int kScheduleVersion = 1;

QString defaultScheduleFile() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/reminders.json");
}

// Our own data stays readable by the user alone.
constexpr QFileDevice::Permissions kPrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}  // namespace

DbusLocalNotifications::DbusLocalNotifications() : DbusLocalNotifications(Options{}) {}

// Fills in the options so that the rest can rely on a file path, a callable clock and a positive
// step. The file and the bus subscriptions wait for initialize.
DbusLocalNotifications::DbusLocalNotifications(Options options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {
  if (options_.scheduleFile.isEmpty()) options_.scheduleFile = defaultScheduleFile();
  if (!options_.clock) options_.clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
  // A step of 0 would make the timer fire without pause while a reminder is pending, and a
  // negative one would give the clamp in arm() an upper bound below its lower one.
  options_.maxStepMs = std::max(options_.maxStepMs, 1);
  timer_.setSingleShot(true);
  // A coarse timer may be off by 5 percent, up to 3 seconds on a 60-second step, while reminders
  // are due to the second.
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &DbusLocalNotifications::fireDue);
}

DbusLocalNotifications::~DbusLocalNotifications() = default;

qint64 DbusLocalNotifications::nowMs() const { return options_.clock(); }

// May be called again: settings and schedule are then read anew. A file or folder error fails the
// future before `initialized_` is set.
QFuture<bool> DbusLocalNotifications::initialize(const LocalNotificationSettings& settings) {
  try {
    const QString folder = QFileInfo(options_.scheduleFile).absolutePath();
    if (!QDir(folder).exists()) {
      if (!QDir().mkpath(folder)) throw std::runtime_error("Cannot create the folder " + folder.toStdString());
      QFile::setPermissions(folder, kPrivateFolder);
    }
    settings_ = settings;
    load();
  } catch (const std::exception& error) {
    return failedFuture<bool>(std::runtime_error(std::string("Notifications cannot start: ") + error.what()));
  }
  // The check of `initialized_` keeps a repeated call from adding a second subscription and a
  // second watcher.
  if (!initialized_ && options_.bus.isConnected()) {
    options_.bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                         SLOT(onActionInvoked(uint, QString)));
    auto* watcher = new QDBusServiceWatcher(kService, options_.bus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &DbusLocalNotifications::redeliver);
  }
  initialized_ = true;
  // A recently missed reminder gets a wait of 0 here, so it is shown from the event loop and not
  // inside this call.
  arm();
  return readyFuture(true);
}

// Replaces the schedule in memory with the file's; no file means an empty schedule. The delivery
// flags are not stored, so a reminder that no server took starts afresh and is sent again.
void DbusLocalNotifications::load() {
  pending_.clear();
  QFile file(options_.scheduleFile);
  if (!file.exists()) return;
  if (!file.open(QIODevice::ReadOnly)) {
    throw std::runtime_error("Cannot read " + options_.scheduleFile.toStdString() + ": " +
                             file.errorString().toStdString());
  }
  QJsonParseError parseError;
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
  file.close();
  // Reading before the check below is harmless: a failed parse leaves a null document, which
  // yields an empty array.
  const QJsonArray entries = document.object().value(QStringLiteral("reminders")).toArray();
  if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
    // Keep the unreadable file for inspection instead of overwriting it with an empty schedule.
    const QString aside = options_.scheduleFile + QStringLiteral(".corrupt");
    // QFile::rename does not overwrite, so an earlier file set aside has to go first.
    QFile::remove(aside);
    QFile::rename(options_.scheduleFile, aside);
    qCDebug(lcNotification).noquote() << "The reminder schedule was unreadable and was moved to" << aside;
    return;
  }
  const qint64 nowSeconds = nowMs() / 1000;
  bool dropped = false;
  for (const QJsonValue& value : entries) {
    const QJsonObject entry = value.toObject();
    const QJsonValue id = entry.value(QStringLiteral("id"));
    const QJsonValue at = entry.value(QStringLiteral("at"));
    // isDouble is true for any JSON number. Ids and times pass through a double, which is exact up
    // to 2^53.
    if (!id.isDouble() || !at.isDouble()) {
      qCDebug(lcNotification).noquote() << "Skipping a malformed entry of the reminder schedule";
      dropped = true;
      continue;
    }
    Reminder reminder{entry.value(QStringLiteral("title")).toString(), entry.value(QStringLiteral("body")).toString(),
                      static_cast<qint64>(at.toDouble())};
    // Both bounds are inclusive. With now at 1000 and a window of 60 seconds, 1000 is simply due,
    // 940 is shown late and 939 is dropped.
    if (reminder.atSeconds < nowSeconds) {
      // The moment passed while the application was not running: a recent reminder is still worth seeing late,
      // as a desktop calendar shows the alarms it missed; an old one is not.
      const bool recent = reminder.atSeconds >= nowSeconds - std::chrono::seconds(kMissedReminderWindow).count();
      qCDebug(lcNotification).noquote() << "The reminder of task" << static_cast<qint64>(id.toDouble())
                                        << (recent ? "was missed and is shown now" : "was missed and is dropped");
      if (!recent) {
        dropped = true;
        continue;
      }
      reminder.missed = true;
    }
    // Serials keep counting across loads, so an answer to a reminder sent before a reload matches
    // nothing loaded now.
    reminder.serial = ++lastSerial_;
    pending_[static_cast<std::int64_t>(id.toDouble())] = std::move(reminder);
  }
  // Rewrites the file only when entries were left out. A failed write throws, and initialize then
  // fails.
  if (dropped) save();
}

// Writes the whole schedule, including reminders on their way to the server, so that a restart
// before the answer does not lose them. Throws when the file cannot be written.
void DbusLocalNotifications::save() const {
  QJsonArray entries;
  for (const auto& [id, reminder] : pending_) {
    entries.append(QJsonObject{{QStringLiteral("id"), static_cast<qint64>(id)},
                               {QStringLiteral("title"), reminder.title},
                               {QStringLiteral("body"), reminder.body},
                               {QStringLiteral("at"), reminder.atSeconds}});
  }
  const QJsonDocument document(
      QJsonObject{{QStringLiteral("version"), kScheduleVersion}, {QStringLiteral("reminders"), entries}});
  // QSaveFile writes to a temporary file and replaces the real one at commit, so a write that
  // breaks off leaves the previous schedule intact.
  QSaveFile file(options_.scheduleFile);
  if (!file.open(QIODevice::WriteOnly) || file.write(document.toJson(QJsonDocument::Compact)) < 0 || !file.commit()) {
    throw std::runtime_error("Cannot write " + options_.scheduleFile.toStdString() + ": " +
                             file.errorString().toStdString());
  }
  QFile::setPermissions(options_.scheduleFile, kPrivateFile);
}

// A reminder already pending under the id is replaced, even one being delivered: the new serial
// makes the late answer to the old one count for nothing.
QFuture<void> DbusLocalNotifications::zonedSchedule(std::int64_t id, const QString& title, const QString& body,
                                                    const QDateTime& at) {
  if (!initialized_) return failedFuture(std::runtime_error("Notifications are not initialised"));
  if (!at.isValid()) return failedFuture(std::runtime_error("The reminder time is not a valid date-time"));
  const qint64 atSeconds = at.toSecsSinceEpoch();
  // Compared in whole seconds: at 10,900 ms a reminder for second 10 is accepted and shown at
  // once, while one for second 9 is refused.
  if (atSeconds < nowMs() / 1000) {
    return failedFuture(
        std::runtime_error("The reminder time " + at.toString(Qt::ISODate).toStdString() + " lies in the past"));
  }
  pending_[id] = Reminder{.title = title, .body = body, .atSeconds = atSeconds, .serial = ++lastSerial_};
  return armAndSave("The reminder is armed but will not survive a restart: ");
}

QFuture<void> DbusLocalNotifications::cancel(std::int64_t id) {
  if (!initialized_) return failedFuture(std::runtime_error("Notifications are not initialised"));
  // close() can only take down a notification whose id is known. The raised count covers one still
  // on its way, which show() closes when the reply comes.
  ++cancellations_[id];
  close(id);
  // With nothing pending under the id, the file needs no change.
  if (pending_.erase(id) == 0) return readyFuture();
  return armAndSave("The reminder is cancelled until the next restart: ");
}

QFuture<void> DbusLocalNotifications::cancelAll() {
  if (!initialized_) return failedFuture(std::runtime_error("Notifications are not initialised"));
  ++allCancellations_;
  // keys() returns a copy, which the loop needs because close() erases from `shown_`.
  for (const std::int64_t id : shown_.keys()) close(id);
  pending_.clear();
  return armAndSave("The reminders are cancelled until the next restart: ");
}

QFuture<void> DbusLocalNotifications::armAndSave(const char* failurePrefix) {
  // Arming comes first so that the change takes effect in memory even when the write fails.
  arm();
  try {
    save();
  } catch (const std::exception& error) {
    return failedFuture(std::runtime_error(failurePrefix + std::string(error.what())));
  }
  return readyFuture();
}

// The freedesktop protocol has no permission of its own: a desktop that runs a notification server shows them.
QFuture<bool> DbusLocalNotifications::areNotificationsEnabled() { return readyFuture(true); }

QFuture<void> DbusLocalNotifications::openNotificationSettings() {
  return failedFuture(std::runtime_error("This desktop has no notification settings page for single applications"));
}

// No native component of this desktop asks for the notification settings; the handler is kept for one that does.
void DbusLocalNotifications::setSettingsHandler(std::function<QFuture<void>(const QString&)> handler) {
  settingsHandler_ = std::move(handler);
}

// Reminders on their way to the server or waiting for one are included.
std::vector<std::int64_t> DbusLocalNotifications::pendingIds() const {
  std::vector<std::int64_t> ids;
  for (const auto& entry : pending_) ids.push_back(entry.first);
  return ids;
}

// This is the length of the current step, not the time left: with the default step, a reminder an
// hour away gives 60000. It is also -1 when all pending reminders are already being delivered.
int DbusLocalNotifications::armedWaitMs() const { return timer_.isActive() ? timer_.interval() : -1; }

// Works out the wait from the whole schedule, so it may be called after any change. Reminders
// being delivered are passed over; otherwise an overdue one waiting for a server would make the
// timer fire again and again.
void DbusLocalNotifications::arm() {
  if (pending_.empty()) {
    timer_.stop();
    return;
  }
  std::optional<qint64> earliest;
  for (const auto& entry : pending_)
    if (!entry.second.delivering)
      earliest = std::min(earliest.value_or(entry.second.atSeconds), entry.second.atSeconds);
  if (!earliest) {
    timer_.stop();
    return;
  }
  // With a step of 60 seconds, a reminder 150 seconds away is waited out as 60, 60 and 30; the
  // early wake-ups find nothing due and arm again. An overdue one gives 0.
  const qint64 wait = std::clamp<qint64>(*earliest * 1000 - nowMs(), 0, options_.maxStepMs);
  timer_.start(static_cast<int>(wait));
}

void DbusLocalNotifications::fireDue() {
  const qint64 now = nowMs();
  for (auto& [id, reminder] : pending_) {
    if (reminder.delivering || reminder.atSeconds * 1000 > now) continue;
    // Set before arm() runs below, so that this reminder no longer counts for the timer. The
    // replies come later through the event loop, so answered() does not erase from the map during
    // this loop.
    reminder.delivering = true;
    show(id, reminder);
  }
  arm();
}

void DbusLocalNotifications::redeliver() {
  for (auto& [id, reminder] : pending_) {
    if (!reminder.waiting) continue;
    qCDebug(lcNotification) << "A notification server appeared: showing the reminder of task" << id;
    // Cleared before sending, so that another registration does not send it twice; a failed reply
    // sets it again. `delivering` stays set, which keeps the timer away.
    reminder.waiting = false;
    show(id, reminder);
  }
}

void DbusLocalNotifications::answered(std::int64_t id, quint64 serial, bool taken) {
  const auto found = pending_.find(id);
  // If serial 4 was replaced by serial 5 while on its way, the answer for 4 must neither remove 5
  // nor mark it as waiting.
  if (found == pending_.end() || found->second.serial != serial) return;
  if (!taken) {
    found->second.waiting = true;
    return;
  }
  pending_.erase(found);
  try {
    // No caller is waiting for this result, so a failure is only logged. The entry then stays in
    // the file and may be shown again after a restart.
    save();
  } catch (const std::exception& error) {
    qCDebug(lcNotification).noquote() << "Updating the reminder schedule failed:" << error.what();
  }
}

void DbusLocalNotifications::show(std::int64_t id, const Reminder& due) {
  // A copy, because the entry may be replaced or erased before the replies arrive.
  Reminder reminder = due;
  if (reminder.missed && settings_.missedBody)
    reminder.body = settings_.missedBody(QDateTime::fromSecsSinceEpoch(reminder.atSeconds), reminder.body);
  // Both counts as they stand at sending. A cancel meanwhile turns, say, {0, 0} into {1, 0}, and
  // the difference seen at the reply closes the notification.
  const std::pair<quint64, quint64> sentAt{cancellations_.value(id), allCancellations_};
  auto* capabilities = new QDBusPendingCallWatcher(
      options_.bus.asyncCall(QDBusMessage::createMethodCall(kService, kPath, kInterface, "GetCapabilities")), this);
  connect(capabilities, &QDBusPendingCallWatcher::finished, this,
          [this, id, reminder, sentAt](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            const QDBusPendingReply<QStringList> caps = *call;
            // A server that reads markup would take "<b>" in a task title as formatting (and some load images or
            // links from it): the texts are plain, so they are escaped. Without markup the texts are shown as they are.
            const bool markup = caps.isError() || caps.value().contains(QStringLiteral("body-markup"));
            // When the capabilities cannot be read, the texts are escaped as if the server read
            // markup, and Notify is still tried: its reply decides whether the reminder was taken.
            const auto plain = [markup](const QString& text) { return markup ? text.toHtmlEscaped() : text; };
            QDBusMessage notify = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
            // The id on screen is looked up only now, so that the latest one is replaced; 0 asks
            // for a new notification. The argument types form the D-Bus signature, so 0u has to
            // stay unsigned and -1, the server's own timeout, signed.
            notify << settings_.applicationName << shown_.value(id, 0u) << QString() << plain(reminder.title)
                   << plain(reminder.body) << QStringList() << QVariantMap() << -1;
            auto* sent = new QDBusPendingCallWatcher(options_.bus.asyncCall(notify), this);
            const quint64 serial = reminder.serial;
            connect(sent, &QDBusPendingCallWatcher::finished, this,
                    [this, id, sentAt, serial](QDBusPendingCallWatcher* reply) {
                      reply->deleteLater();
                      const QDBusPendingReply<uint> answer = *reply;
                      if (answer.isError()) {
                        // It stays in the schedule, to be shown once a server appears or at the next start.
                        qCDebug(lcNotification).noquote() << "Showing the reminder of task" << id
                                                          << "failed, it is kept:" << answer.error().message();
                        answered(id, serial, false);
                        return;
                      }
                      answered(id, serial, true);
                      // Recorded even if answered() ignored the reply, since the notification is
                      // on screen either way. It has to precede the check below, because close()
                      // looks the id up here.
                      shown_[id] = answer.value();
                      // Cancelled while it was on its way to the screen: take it down again.
                      if (sentAt != std::pair{cancellations_.value(id), allCancellations_}) close(id);
                    });
          });
}

void DbusLocalNotifications::close(std::int64_t id) {
  const auto found = shown_.constFind(id);
  if (found == shown_.cend()) return;
  QDBusMessage message =
      QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
  // The value is read before the erase, which invalidates the iterator.
  message << found.value();
  shown_.erase(found);
  // Closing one that the user already dismissed is answered with an error that changes nothing.
  options_.bus.asyncCall(message);
}

// The server's signal may concern another application's notification, so only an id found in
// `shown_` reaches the handler.
void DbusLocalNotifications::onActionInvoked(uint notificationId, const QString& actionKey) {
  if (!settings_.onTap) return;
  for (auto it = shown_.cbegin(); it != shown_.cend(); ++it) {
    if (it.value() == notificationId) {
      // The loop ends right after the handler, which may cancel reminders and so change `shown_`
      // under the iterator.
      settings_.onTap({actionKey, QString()});
      return;
    }
  }
}

}  // namespace vellora
