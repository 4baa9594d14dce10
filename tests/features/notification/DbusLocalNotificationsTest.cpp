/*
 * Drives the D-Bus reminder back end, mostly through NotificationService, against a recording
 * notification server, and checks what reaches the server, what stays pending and what survives a
 * restart. A typical test calls start(), schedules relative to the shifted clock with in(), moves
 * that clock with advance() and polls server.shown. Calling start() again plays a new launch of
 * the application: the back end is rebuilt over the same schedule file, while the server's records
 * and the clock offset carry on. Since delivery is asynchronous, arrivals are polled for with a
 * timeout, and absences are checked after settle().
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <map>

#include "FakeNotificationServer.h"
#include "PrivateSessionBus.h"
#include "TestHelpers.h"
#include "features/notification/data/DbusLocalNotifications.h"
#include "features/notification/data/NotificationService.h"

namespace vellora {
namespace {

using test::await;
using test::errorOf;
using test::waitUntil;

const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kName = QStringLiteral("org.freedesktop.Notifications");

// Collects the debug log while it lives.
class LogCapture {
 public:
  // The list is static because a Qt message handler is a plain function pointer, so the lambda
  // cannot capture an instance. Clearing it here keeps lines of an earlier capture from satisfying
  // contains(). Two captures alive at once would share and clear the same list.
  LogCapture() {
    lines().clear();
    previous_ = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { lines().append(message); });
  }
  // Puts back the handler that was active before, so logging returns to normal even when a failed
  // ASSERT leaves the scope early.
  ~LogCapture() { qInstallMessageHandler(previous_); }
  static QStringList& lines() {
    static QStringList collected;
    return collected;
  }
  [[nodiscard]] bool contains(const QString& part) const {
    return std::any_of(lines().cbegin(), lines().cend(), [&](const QString& line) { return line.contains(part); });
  }

 private:
  QtMessageHandler previous_;
};

// Reminders against a notification server of the test's own on a private session bus. The scheduler's clock is
// the real one plus `offsetMs`, so a test moves time forward without waiting; only the test of the exact
// second waits (at most about a second and a half).
class DbusLocalNotificationsTest : public ::testing::Test {
 protected:
  // One bus serves the whole suite; the connections, the server and the folder are made anew for
  // each test.
  static void SetUpTestSuite() { bus = new test::PrivateSessionBus; }
  static void TearDownTestSuite() { delete bus; }

  void SetUp() override {
    // A fatal failure in SetUp skips the test body, but TearDown still runs.
    ASSERT_FALSE(bus->address().isEmpty()) << "no dbus-daemon";
    ASSERT_TRUE(folder.isValid());
    // Server and application get separate named connections, so they meet on the bus as two
    // different clients. TearDown closes them by these same names, so the strings must match.
    serverBus = QDBusConnection::connectToBus(bus->address(), "notification-server");
    ASSERT_TRUE(serverBus.registerService(kName));
    // ExportAllSlots is what makes the fake's public slots, such as Notify, callable over the bus
    // at this path.
    ASSERT_TRUE(serverBus.registerObject(kPath, &server, QDBusConnection::ExportAllSlots));
    clientBus = QDBusConnection::connectToBus(bus->address(), "application");
    ASSERT_TRUE(clientBus.isConnected());
  }
  void TearDown() override {
    // The fixture lets go of the back end before the connections it was given are closed.
    platform.reset();
    serverBus.unregisterObject(kPath);
    serverBus.unregisterService(kName);
    QDBusConnection::disconnectFromBus("notification-server");
    QDBusConnection::disconnectFromBus("application");
  }

  // The fixture does not create the data subfolder, so a first write of the schedule also depends
  // on the folder being made.
  [[nodiscard]] QString scheduleFile() const { return folder.filePath("data/reminders.json"); }
  [[nodiscard]] qint64 now() const { return QDateTime::currentMSecsSinceEpoch() + offsetMs; }
  // Counts from the shifted clock, so after advance(2'000) a call of in(1'000) lies 3 seconds
  // after the real time. A negative argument gives a moment in the past.
  [[nodiscard]] QDateTime in(qint64 ms) const { return QDateTime::fromMSecsSinceEpoch(now() + ms); }

  // A started back end (as after a launch of the application) and the service over it.
  NotificationService& start(int maxStepMs = 20,
                             std::function<QString(const QDateTime&, const QString&)> missedBody = {}) {
    // The old service goes before its back end is replaced. This also destroys the object behind a
    // reference returned by an earlier start(), so such a reference must not be used afterwards.
    service.reset();
    // The clock reads offsetMs on each call, so advance() needs no signal to the scheduler. A
    // changed offset is noticed when the current wait ends, at most maxStepMs later; hence the
    // short default of 20 ms.
    platform = std::make_shared<DbusLocalNotifications>(DbusLocalNotifications::Options{
        .scheduleFile = scheduleFile(), .bus = clientBus, .clock = [this] { return now(); }, .maxStepMs = maxStepMs});
    service = std::make_unique<NotificationService>(platform);
    await(service->initialize(std::move(missedBody)));
    return *service;
  }
  // Moves the clock on and lets the scheduler notice.
  void advance(qint64 ms) { offsetMs += ms; }
  // Compares for equality, so a surplus notification makes this fail after the timeout instead of
  // passing.
  bool shownCount(std::size_t count, int timeoutMs = 2000) {
    return waitUntil([&] { return server.shown.size() == count; }, timeoutMs);
  }
  // For checks that something does not arrive: a few scheduler steps and D-Bus round trips.
  void settle() {
    // The condition is never true, so this spends the full 200 ms, about ten scheduler steps at
    // the default of 20 ms.
    waitUntil([] { return false; }, 200);
  }

  // Owned by the suite: set before the first SetUp and deleted after the last TearDown.
  static inline test::PrivateSessionBus* bus = nullptr;
  QTemporaryDir folder;
  test::FakeNotificationServer server;
  // QDBusConnection has no default constructor, so both members are built unconnected and SetUp
  // assigns the real connections.
  QDBusConnection serverBus{QString()};
  QDBusConnection clientBus{QString()};
  qint64 offsetMs = 0;
  std::shared_ptr<DbusLocalNotifications> platform;
  std::unique_ptr<NotificationService> service;
};

TEST_F(DbusLocalNotificationsTest, ShowsTheReminderAtItsSecondWithTitleAndBody) {
  // With a step of a minute, frequent polling cannot hide an inexact wait: the timer has to be set
  // for the due time itself.
  NotificationService& notifications = start(60'000);
  // The next whole second that is at least 300 ms away.
  const qint64 due = ((now() + 300) / 1000 + 1) * 1000;
  await(notifications.scheduleNotification(3, "Dentist", "09:00 - 10:00", QDateTime::fromMSecsSinceEpoch(due)));
  ASSERT_TRUE(shownCount(1, 3000));
  const auto& shown = server.shown.front();
  EXPECT_EQ(shown.appName, "Vellora");
  EXPECT_EQ(shown.summary, "Dentist");
  EXPECT_EQ(shown.body, "09:00 - 10:00");
  // The server stamps arrivals with the real clock, which is comparable to due because this test
  // leaves offsetMs at 0.
  EXPECT_GE(shown.arrivedAtMs, due);
  EXPECT_LT(shown.arrivedAtMs, due + 1000);
  // The entry may leave the schedule a little after Notify arrives, since the server's answer has
  // to travel back, so this is polled.
  EXPECT_TRUE(waitUntil([&] { return platform->pendingIds().empty(); })) << "the server took it";
}

TEST_F(DbusLocalNotificationsTest, SecondScheduleUnderAnIdReplacesTheFirst) {
  NotificationService& notifications = start();
  await(notifications.scheduleNotification(5, "First", "body", in(60'000)));
  await(notifications.scheduleNotification(5, "Second", "body", in(120'000)));
  await(notifications.scheduleNotification(6, "Other task", "body", in(180'000)));
  EXPECT_EQ(platform->pendingIds(), (std::vector<std::int64_t>{5, 6}));
  // 125 seconds is past both times given for id 5 (60 and 120) and short of the 180 of id 6. Had
  // the first entry survived, two notifications would arrive.
  advance(125'000);
  ASSERT_TRUE(shownCount(1));
  settle();
  ASSERT_EQ(server.shown.size(), 1u);
  EXPECT_EQ(server.shown.front().summary, "Second");
  EXPECT_TRUE(waitUntil([&] { return platform->pendingIds() == std::vector<std::int64_t>{6}; }));
}

TEST_F(DbusLocalNotificationsTest, CancelRemovesTheReminderAndTheOneOnScreen) {
  NotificationService& notifications = start();
  await(notifications.scheduleNotification(1, "Shown then cancelled", "", in(1'000)));
  await(notifications.scheduleNotification(2, "Never shown", "", in(60'000)));
  advance(2'000);
  ASSERT_TRUE(shownCount(1));
  await(notifications.cancelNotification(1));
  await(notifications.cancelNotification(2));
  await(notifications.cancelNotification(99));  // nothing pending: no error
  // Well past the 60 seconds of id 2, so its absence shows that the cancellation took effect.
  advance(120'000);
  settle();
  EXPECT_EQ(server.shown.size(), 1u);
  // Exactly one close request, carrying the id the server gave to reminder 1; cancelling ids 2 and
  // 99 sends none.
  EXPECT_EQ(server.closed, (std::vector<uint>{server.shown.front().id}));
  // Gone from the file too: a restart arms nothing.
  start();
  EXPECT_TRUE(platform->pendingIds().empty());
}

TEST_F(DbusLocalNotificationsTest, CancellingAllRemovesEveryReminder) {
  NotificationService& notifications = start();
  // Due after one, two and three minutes; the ten minutes added below would make all of them fire
  // if they were still armed.
  for (std::int64_t id : {1, 2, 3}) await(notifications.scheduleNotification(id, "Task", "", in(id * 60'000)));
  await(notifications.cancelAllNotifications());
  EXPECT_TRUE(platform->pendingIds().empty());
  advance(600'000);
  settle();
  EXPECT_TRUE(server.shown.empty());
  start();
  EXPECT_TRUE(platform->pendingIds().empty());
}

TEST_F(DbusLocalNotificationsTest, ReminderInThePastIsRefusedAndNotShown) {
  NotificationService& notifications = start();
  // Asked directly, the back end reports the refusal as an error. The same refusal through the
  // service below turns into a log line.
  EXPECT_NE(errorOf(platform->zonedSchedule(4, "Late", "", in(-60'000))).find("lies in the past"), std::string::npos);
  {
    LogCapture log;
    // The service passes nothing on: the caller's write succeeds.
    EXPECT_EQ(errorOf(notifications.scheduleNotification(4, "Late", "", in(-1'000))), "");
    EXPECT_TRUE(log.contains("lies in the past"));
  }
  settle();
  EXPECT_TRUE(server.shown.empty());
  EXPECT_TRUE(platform->pendingIds().empty());
}

// A reminder whose time passed while the application was closed is shown once at the next start, marked with its
// time, when it came due within the last day; an older one is dropped, and a future one waits for its time.
TEST_F(DbusLocalNotificationsTest, ScheduleSurvivesARestartAndRecentMissedRemindersShowOnce) {
  NotificationService& before = start();
  struct Case {
    std::int64_t id;
    const char* title;
    // Negative means already due at the restart. Id 9 uses -86,340,000 ms, which is 23 hours 59
    // minutes and just inside the one-day limit; id 10, at 48 hours, is outside it.
    qint64 dueInMs;  // from the moment the application closes
  } const cases[] = {
      {7, "Tomorrow's call", 86'400'000},
      {8, "An hour ago", -3'600'000},
      {9, "Almost a day ago", -86'340'000},
      {10, "Two days ago", -2 * 86'400'000},
  };
  // Scheduled a week before, then the application closed for all of that week.
  std::map<std::int64_t, QDateTime> due;
  for (const Case& c : cases) {
    // The week added here puts each due time in the future at the moment of scheduling, as a past
    // one would be refused. Id 10, for example, is due 7 - 2 = 5 days ahead.
    due[c.id] = in(7 * 86'400'000LL + c.dueInMs);
    await(before.scheduleNotification(c.id, c.title, "10:00 - 11:00", due[c.id]));
  }
  // Both references go before the clock moves. A back end still running would see the reminders
  // come due and show them as ordinary ones.
  platform.reset();
  service.reset();
  advance(7 * 86'400'000LL);

  // Puts the due time it receives into the text, so comparing bodies also proves that the original
  // time came back from the file.
  const auto marked = [](const QDateTime& at, const QString& body) {
    return QStringLiteral("Missed at %1 | %2").arg(at.toString(QStringLiteral("dd HH:mm")), body);
  };
  {
    // Installed before start() because the drop is logged while the missed reminders are being
    // handled.
    LogCapture log;
    start(20, marked);
    ASSERT_TRUE(shownCount(2));
    EXPECT_TRUE(log.contains("was missed and is dropped"));
  }
  std::vector<std::pair<QString, QString>> shown;
  for (const auto& notification : server.shown) shown.emplace_back(notification.summary, notification.body);
  // Sorted because the order in which the two missed reminders arrive is not part of the check.
  std::sort(shown.begin(), shown.end());
  const auto dueText = [&](std::int64_t id) { return marked(due[id], QStringLiteral("10:00 - 11:00")); };
  EXPECT_EQ(shown,
            (std::vector<std::pair<QString, QString>>{{"Almost a day ago", dueText(9)}, {"An hour ago", dueText(8)}}));
  EXPECT_TRUE(waitUntil([&] { return platform->pendingIds() == std::vector<std::int64_t>{7}; }));

  // Shown once: the next start shows nothing again.
  start(20, marked);
  settle();
  EXPECT_EQ(server.shown.size(), 2u);
  // Brings the clock to the due time of id 7 while the application runs, so it is delivered as an
  // ordinary reminder with its body unchanged.
  advance(86'400'000);
  ASSERT_TRUE(shownCount(3));
  EXPECT_EQ(server.shown.back().summary, "Tomorrow's call");
  EXPECT_EQ(server.shown.back().body, "10:00 - 11:00") << "on time: not marked";
}

// A reminder missed while the application was closed, at a start with no notification server running: it is
// neither shown nor lost. It stays in the schedule through another such start and is shown, once, as soon as a
// server appears.
TEST_F(DbusLocalNotificationsTest, AMissedReminderWaitsForANotificationServerAndIsShownOnce) {
  NotificationService& before = start();
  // Seven days less one hour: the reminder is one hour late when the application comes back.
  const QDateTime due = in(7 * 86'400'000LL - 3'600'000);
  await(before.scheduleNotification(8, "An hour ago", "10:00 - 11:00", due));
  platform.reset();
  service.reset();
  advance(7 * 86'400'000LL);
  // Only the name leaves the bus; the connection and the exported object stay, so registering the
  // name again is enough to bring the server back.
  ASSERT_TRUE(serverBus.unregisterService(kName));

  const auto marked = [](const QDateTime& at, const QString& body) {
    return QStringLiteral("Missed at %1 | %2").arg(at.toString(QStringLiteral("dd HH:mm")), body);
  };
  // The second launch finds the reminder only if the failed delivery of the first left it in the
  // schedule file.
  for (int launch = 0; launch < 2; ++launch) {
    SCOPED_TRACE(launch);
    LogCapture log;
    start(20, marked);
    ASSERT_TRUE(waitUntil([&] { return log.contains("failed, it is kept"); }));
    settle();
    EXPECT_TRUE(server.shown.empty());
    EXPECT_EQ(platform->pendingIds(), (std::vector<std::int64_t>{8})) << "kept for a server";
  }

  // Neither a restart nor a clock change happens here, so the running back end has to deliver the
  // kept reminder by itself once the name is taken.
  ASSERT_TRUE(serverBus.registerService(kName));
  ASSERT_TRUE(shownCount(1));
  EXPECT_EQ(server.shown.front().summary, "An hour ago");
  EXPECT_EQ(server.shown.front().body, marked(due, QStringLiteral("10:00 - 11:00")));
  EXPECT_TRUE(waitUntil([&] { return platform->pendingIds().empty(); }));
  start(20, marked);
  settle();
  EXPECT_EQ(server.shown.size(), 1u) << "shown once";
}

TEST_F(DbusLocalNotificationsTest, LongDelaysAreWaitedOutInBoundedSteps) {
  start(60'000);
  // Forty days are 3,456,000,000 ms, more than a 32-bit int holds, hence the LL. The armed wait
  // must be cut to maxStepMs, here 60,000.
  await(platform->zonedSchedule(1, "In forty days", "", in(40LL * 86'400'000)));
  EXPECT_EQ(platform->armedWaitMs(), 60'000);
  await(platform->zonedSchedule(2, "In ten seconds", "", in(10'000)));
  // The nearer reminder must shorten the wait already armed. The lower bound of 8,000 leaves two
  // seconds for the time spent between scheduling and reading.
  EXPECT_LE(platform->armedWaitMs(), 10'000);
  EXPECT_GT(platform->armedWaitMs(), 8'000);
}

TEST_F(DbusLocalNotificationsTest, MarkupInTextsIsEscapedForServersThatReadIt) {
  struct Case {
    const char* name;
    QStringList capabilities;
    QString summary;
    QString body;
  };
  const Case cases[] = {
      {"server reads markup",
       {"body", "body-markup"},
       "&lt;b&gt;Pay&lt;/b&gt; rent &amp; bills",
       "&lt;i&gt;now&lt;/i&gt;"},
      {"server shows plain text", {"body"}, "<b>Pay</b> rent & bills", "<i>now</i>"},
  };
  NotificationService& notifications = start();
  std::int64_t id = 0;
  for (const Case& c : cases) {
    // Changed while the back end is running, so the second case passes only if the capabilities
    // are not fixed at start.
    server.capabilities = c.capabilities;
    // Each case takes a new id, which also equals the number of notifications expected so far.
    await(notifications.scheduleNotification(++id, "<b>Pay</b> rent & bills", "<i>now</i>", in(1'000)));
    advance(2'000);
    ASSERT_TRUE(shownCount(static_cast<std::size_t>(id))) << c.name;
    EXPECT_EQ(server.shown.back().summary, c.summary) << c.name;
    EXPECT_EQ(server.shown.back().body, c.body) << c.name;
  }
}

TEST_F(DbusLocalNotificationsTest, ARepeatedReminderReplacesTheTasksNotificationOnScreen) {
  NotificationService& notifications = start();
  await(notifications.scheduleNotification(9, "Standup", "", in(1'000)));
  advance(2'000);
  ASSERT_TRUE(shownCount(1));
  settle();  // the server's answer with its id reaches the application
  await(notifications.scheduleNotification(9, "Standup, moved", "", in(1'000)));
  advance(2'000);
  ASSERT_TRUE(shownCount(2));
  // Naming the earlier id in replacesId makes a server update that notification in place rather
  // than add a second one.
  EXPECT_EQ(server.shown[1].replacesId, server.shown[0].id);
}

TEST_F(DbusLocalNotificationsTest, ServiceOnlyLogsWhileItIsNotInitialised) {
  // initialize() is deliberately not called in this test, so the calls below meet a service that
  // is built but not ready.
  auto back = std::make_shared<DbusLocalNotifications>(
      DbusLocalNotifications::Options{.scheduleFile = scheduleFile(), .bus = clientBus, .clock = {}, .maxStepMs = 20});
  NotificationService notifications(back);
  LogCapture log;
  EXPECT_EQ(errorOf(notifications.scheduleNotification(1, "Early", "", in(60'000))), "");
  EXPECT_EQ(errorOf(notifications.cancelNotification(1)), "");
  EXPECT_TRUE(log.contains("not initialised"));
  EXPECT_TRUE(back->pendingIds().empty());
  EXPECT_TRUE(await(notifications.checkPermission()));
}

TEST_F(DbusLocalNotificationsTest, InitialisationErrorReachesTheCaller) {
  // A plain file sits where the schedule path needs a folder, so the folders below it cannot be
  // created.
  QFile blocker(folder.filePath("not-a-folder"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  NotificationService notifications(std::make_shared<DbusLocalNotifications>(
      DbusLocalNotifications::Options{.scheduleFile = folder.filePath("not-a-folder/data/reminders.json"),
                                      .bus = clientBus,
                                      .clock = {},
                                      .maxStepMs = 20}));
  EXPECT_NE(errorOf(notifications.initialize()).find("Notifications cannot start"), std::string::npos);
}

TEST_F(DbusLocalNotificationsTest, UnreadableScheduleIsKeptAsideAndStartsEmpty) {
  QDir().mkpath(folder.filePath("data"));
  QFile file(scheduleFile());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("{ not json");
  file.close();
  start();
  EXPECT_TRUE(platform->pendingIds().empty());
  // The broken content is set aside under another name, so the next write does not destroy it.
  EXPECT_TRUE(QFile::exists(scheduleFile() + ".corrupt"));
  // Scheduling and restarting once more shows that the recovered schedule can be written and read
  // again.
  await(platform->zonedSchedule(1, "After", "", in(60'000)));
  start();
  EXPECT_EQ(platform->pendingIds(), (std::vector<std::int64_t>{1}));
}

TEST_F(DbusLocalNotificationsTest, ScheduleFileIsPrivateToTheUser) {
  NotificationService& notifications = start();
  await(notifications.scheduleNotification(1, "Private", "", in(60'000)));
  // In Qt's permission flags the last two hex digits are group and others. A file with read and
  // write for its owner alone gives 0x6600, and 0x6600 & 0x0077 is 0.
  EXPECT_EQ(QFile::permissions(scheduleFile()) & 0x0077, QFileDevice::Permissions());
}

}  // namespace
}  // namespace vellora
