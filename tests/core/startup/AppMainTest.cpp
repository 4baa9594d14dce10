/*
 * Starts the whole application in a test window and checks what the user gets: the loading screen,
 * the first page, or a failure told in words. Each test arranges preferences, database and
 * platform answers before the start, since start-up reads them. It then waits for the main view or
 * an entry in the list of failures, whichever comes first, because start-up goes on in the event
 * loop after start() returns. Tests that start several times call restartModule() in between, and
 * count on each run beginning with no failures.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include "AppMainFixture.h"
#include "DatabaseFixture.h"
#include "FailingSqliteVfs.h"
#include "TestHelpers.h"
#include "core/database/AppDatabase.h"
#include "core/di/DependProvider.h"
#include "core/startup/AppLog.h"
#include "features/ai/data/AiModel.h"
#include "features/ai/data/ModelCacheManager.h"
#include "features/localizations/data/AppLocalizationsDelegate.h"
#include "features/notification/data/DbusLocalNotifications.h"
#include "features/notification/data/NotificationService.h"
#include "generated/AppLocalizations.h"

using namespace vellora;
using test::saveScreenshot;

namespace {

// Pixels close to the loading ring's amber (#FFC107) inside `area`.
int amberPixels(const QImage& image, const QRect& area) {
  int count = 0;
  // QRect's bottom() and right() are the last row and column inside the rectangle, hence <= in
  // both loops.
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Admits red above 230, green from 164 to 222 and blue below 60. That leaves room for
      // smoothed edges, while the white background fails on green and blue.
      if (c.red() > 230 && std::abs(c.green() - 0xC1) < 30 && c.blue() < 60) ++count;
    }
  }
  return count;
}

// The bytes of a file; empty for a folder or a missing file.
QByteArray contentsOf(const QString& path) {
  // The result cannot tell a folder from an empty file, so a caller that needs to know has to look
  // at the path itself.
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using AppMainTest = test::AppMainFixture;

TEST_F(AppMainTest, ShowsTheLoadingScreenThenTheHomeShellWhenTheMcpPortIsTaken) {
  ASSERT_NO_FATAL_FAILURE(writePreferences(R"({"onboarding_completed": true, "active_project_id": 3})"));
  QTcpServer otherProgram;
  // Port 0 lets the system pick a free port. The socket stays open to the end of the test, so the
  // application cannot get that port.
  ASSERT_TRUE(otherProgram.listen(QHostAddress::LocalHost, 0));

  ASSERT_NO_FATAL_FAILURE(start(otherProgram.serverPort()));
  // Grabbed before any wait, while start-up has not yet put the main view in place of the loading
  // screen.
  const QImage loading = window.grabWindow();
  saveScreenshot(loading, "startup-loading-screen.png");
  ASSERT_FALSE(loading.isNull());
  const QPoint centre = loading.rect().center();
  EXPECT_GT(amberPixels(loading, QRect(centre - QPoint(30, 30), QSize(60, 60))), 20);
  // Equal counts for the whole picture and the middle square mean that no amber lies outside the
  // ring's 60 by 60 pixels.
  EXPECT_EQ(amberPixels(loading, loading.rect()), amberPixels(loading, QRect(centre - QPoint(30, 30), QSize(60, 60))));
  EXPECT_EQ(loading.pixelColor(5, 5), QColor(Qt::white));

  // Waiting for a failure as well ends a broken start at once with its message, instead of running
  // into the time limit.
  ASSERT_TRUE(test::waitUntil([&] { return app->rootView().mainApp() != nullptr || !failures.isEmpty(); }))
      << log.join("\n").toStdString();
  ASSERT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();
  EXPECT_EQ(currentRoute(), "/");
  EXPECT_FALSE(app->started().mcpServer);
  // A taken port does not stop the start: the application goes on without its endpoint and logs
  // the reason once.
  EXPECT_EQ(log.filter(QRegularExpression("^MCP server not started: .+")).size(), 1) << log.join("\n").toStdString();
  EXPECT_EQ(app->started().facts.activeProjectId, 3);
  EXPECT_EQ(events, std::vector<std::string>{"log mobile_app_opened"});

  // The root scope hands every reader the one container.
  EXPECT_EQ(&ProviderScope::of(engine.get())->read(dependProvider), app->started().container.get());

  const QImage firstPage = window.grabWindow();
  saveScreenshot(firstPage, "startup-first-page.png");
  // The ring has to be gone from the picture, not merely covered in part by the first page.
  EXPECT_EQ(amberPixels(firstPage, firstPage.rect()), 0);
}

// Once the main view shows, the platform's request for the notification settings opens the permission dialog over
// it, and the request is answered when the dialog closes.
TEST_F(AppMainTest, ThePlatformsSettingsRequestOpensThePermissionDialogAndIsAnsweredWhenItCloses) {
  ASSERT_NO_FATAL_FAILURE(startOn(R"({"onboarding_completed": true})"));
  PermissionDialogRequest request;
  // Raises the service's signal directly, in place of the platform. The request object stays with
  // the test, which watches its future.
  emit app->started().container->notificationService->permissionDialogRequested(request);
  ASSERT_TRUE(test::waitUntil([&] { return find("alertCard") != nullptr; }));
  // Showing the dialog must not count as the answer, or the platform would go on before the user
  // has chosen.
  EXPECT_FALSE(request.answered().isFinished());
  ASSERT_NO_FATAL_FAILURE(tapNamed("dontAllowButton"));
  ASSERT_TRUE(test::waitUntil([&] { return request.answered().isFinished(); }));
  // Refusing is an ordinary answer: the future finishes without an error.
  EXPECT_EQ(test::errorOf(request.answered()), "");
}

TEST_F(AppMainTest, OpensTheFirstPageOfTheStoredPreferences) {
  struct Case {
    const char* name;
    QByteArray preferences;
    const char* route;
  };
  // Onboarding is asked about first: without it a stored project 2 changes nothing. With it, only
  // a whole number that fits counts as a project. 9223372036854775808 is one more than a signed
  // 64-bit integer holds, so it has to be turned down rather than wrapped round to a negative id.
  const Case cases[] = {
      {"first run", "{}", "/onboarding"},
      {"project but no onboarding", R"({"active_project_id": 2})", "/onboarding"},
      {"onboarding done", R"({"onboarding_completed": true})", "/project-selection"},
      {"wrongly typed project counts as none", R"({"onboarding_completed": true, "active_project_id": "2"})",
       "/project-selection"},
      {"null project", R"({"onboarding_completed": true, "active_project_id": null})", "/project-selection"},
      {"fractional project", R"({"onboarding_completed": true, "active_project_id": 1.5})", "/project-selection"},
      {"huge project", R"({"onboarding_completed": true, "active_project_id": 1e300})", "/project-selection"},
      {"project 2^63", R"({"onboarding_completed": true, "active_project_id": 9223372036854775808})",
       "/project-selection"},
      {"project list", R"({"onboarding_completed": true, "active_project_id": [2]})", "/project-selection"},
      {"project object", R"({"onboarding_completed": true, "active_project_id": {"id": 2}})", "/project-selection"},
  };
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(writePreferences(c.preferences));
    ASSERT_NO_FATAL_FAILURE(start(0));
    // The main view has to exist before the route is read.
    ASSERT_TRUE(test::waitUntil([&] { return app->rootView().mainApp() != nullptr || !failures.isEmpty(); }));
    EXPECT_TRUE(failures.isEmpty()) << c.name << ": " << failures.join("\n").toStdString();
    EXPECT_EQ(currentRoute(), c.route) << c.name;
    // A free port (0: any) gives a listening endpoint.
    EXPECT_TRUE(app->started().mcpServer) << c.name << ": " << log.join("\n").toStdString();
    restartModule();
  }
}

// Whatever page comes first (here onboarding, which asks nothing of the assistant), each start removes the parts
// of models the catalogue no longer has and keeps those a download of a catalogue model resumes.
TEST_F(AppMainTest, EveryStartRemovesThePartsOfModelsNoLongerInTheCatalogue) {
  // Has to name the same folder as the application's own cache, or the parts left here would not
  // be found by the start.
  const ModelCacheManager cache(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/models");
  const AiFileSource kept = aiModelInfo(AiModel::qwen06b).modelUri;
  // The assertions inside leave only this lambda, so each call is wrapped in
  // ASSERT_NO_FATAL_FAILURE to stop the test as well.
  const auto leavePart = [&](const AiFileSource& source) {
    ASSERT_TRUE(QDir().mkpath(cache.entryFolder(source)));
    QFile part(cache.entryFolder(source) + "/" + source.fileName + ".part");
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.write("half");
  };
  // Written once, ahead of the loop, so this part has to outlive both starts.
  ASSERT_NO_FATAL_FAILURE(leavePart(kept));
  // The second retired part appears only after the first start has cleaned up, which shows that
  // the cleaning is repeated and not done once for good.
  for (const char* retired : {"first.gguf", "second.gguf"}) {
    const AiFileSource gone{"someone/retired-model", "main", retired};
    ASSERT_NO_FATAL_FAILURE(leavePart(gone));
    ASSERT_NO_FATAL_FAILURE(startOn("{}"));
    EXPECT_EQ(currentRoute(), "/onboarding");
    // Checked without a further wait: the removal has to be over by the time startOn() returns.
    EXPECT_FALSE(cache.hasPartial(gone)) << retired;
    // The folder has to go along with the part, or empty folders of retired models would pile up.
    EXPECT_FALSE(QDir(cache.entryFolder(gone)).exists()) << retired;
    EXPECT_TRUE(cache.hasPartial(kept)) << retired;
    restartModule();
  }
}

TEST_F(AppMainTest, ClosingTheWindowWhileTheMainViewLoadsEndsQuietly) {
  ASSERT_NO_FATAL_FAILURE(writePreferences("{}"));
  ASSERT_NO_FATAL_FAILURE(start(0));
  // Called with no wait after start(), so the main view is still on its way when everything is
  // taken down.
  stopModule();  // what the runner does when the window closes
  // Gives work still queued from the start its chance to run, so that a late step reporting a
  // failure would be noticed.
  QCoreApplication::processEvents();
  EXPECT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();
}

TEST_F(AppMainTest, AFailingStepEndsStartUpWithItsErrorAndNoMainView) {
  struct Case {
    const char* name;
    std::function<void(AppMainTest&)> breakIt;
    const char* error;  // how the message starts
  };
  // Each message is compared only at its start, since what follows, such as a path or the system's
  // own wording, may differ between machines.
  const Case cases[] = {
      {"no time zone", [](AppMainTest& t) { t.channel.answers.clear(); },
       "No plugin answers timezone.getLocalTimezone"},
      {"unknown time zone",
       [](AppMainTest& t) {
         // Well formed and answered without an error, so the start fails at the lookup of the zone
         // and not at the question.
         t.channel.answers["timezone.getLocalTimezone"] = [](const QVariantMap&) { return QVariant("Mars/Olympus"); };
       },
       "The system's time zone Mars/Olympus is not in the time-zone database"},
      {"notifications cannot start",
       [](AppMainTest& t) {
         // A plain file where the reminder schedule's folder should be.
         QFile blocker(t.dir.filePath("blocker"));
         // Nothing can be created below a plain file, so "blocker/reminders.json" cannot be
         // written, whatever the user's rights.
         ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
         DbusLocalNotifications::Options options;
         options.scheduleFile = t.dir.filePath("blocker/reminders.json");
         t.notifications =
             std::make_shared<NotificationService>(std::make_shared<DbusLocalNotifications>(std::move(options)));
       },
       "Notifications cannot start: "},
      {"unreadable preferences", [](AppMainTest& t) { t.writePreferences("{broken"); }, "Preferences file "},
  };
  for (const Case& c : cases) {
    c.breakIt(*this);
    ASSERT_NO_FATAL_FAILURE(start(0));
    ASSERT_TRUE(test::waitUntil([&] { return !failures.isEmpty(); })) << c.name;
    EXPECT_TRUE(failures.first().startsWith(c.error)) << c.name << ": " << failures.first().toStdString();
    EXPECT_EQ(app->rootView().mainApp(), nullptr) << c.name;
    restartModule();
    // Puts back what a case replaced in the fixture. With the time zone still broken, the next
    // case would stop at that step and never reach its own.
    notifications.reset();
    channel.answers["timezone.getLocalTimezone"] = [](const QVariantMap&) { return QVariant("Europe/Berlin"); };
  }
}

// What may lie where the database should be, other than a database this version can use.
TEST_F(AppMainTest, ADatabaseThatCannotBeUsedStopsTheStartWithItsReasonAndIsLeftAsItWas) {
  // Asked of the application's own code, so that the files laid here are the ones the start will
  // open.
  const QString path = AppDatabase::openConnection().path();
  // Opening happens through the session, so one trivial statement, waited for, is enough to get a
  // complete database of the current schema on disk.
  const auto writeRealDatabase = [&] {
    AppDatabase database(DatabaseConnection::file(path));
    test::await(database.run([](DbSession& db) { db.execute("SELECT 1"); }));
  };
  const auto replaceWith = [&](const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  };
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* error;  // a part of the message
  };
  // Outlives the arranging lambda because the lock has to be held during the whole start; it is
  // let go of at the end of the round.
  std::unique_ptr<test::RawDatabase> lockHolder;
  const Case cases[] = {
      {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(path)); }, "unable to open database file"},
      {"random bytes",
       [&] {
         QByteArray noise(20000, Qt::Uninitialized);
         // Noise that is the same in every run: the bytes begin 13, 151. An SQLite file begins
         // with the letter S (83), so the header cannot match by accident.
         for (qsizetype i = 0; i < noise.size(); ++i) noise[i] = char((i * 7919 + 13) % 251);
         replaceWith(noise);
       },
       "file is not a database"},
      {"a cut-off database",
       [&] {
         writeRealDatabase();
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::ReadOnly));
         const QByteArray whole = file.readAll();
         file.close();
         // The first half keeps a valid header, so the file passes as a database and fails only
         // when the missing pages are needed. That is another error than the one for random bytes.
         replaceWith(whole.first(whole.size() / 2));
       },
       "database disk image is malformed"},
      {"a newer schema",
       [&] {
         writeRealDatabase();
         // One above the version this program knows, the smallest step that has to be refused.
         test::RawDatabase(path).exec("PRAGMA user_version = " + std::to_string(AppDatabase::schemaVersion + 1));
       },
       "newer than version"},
      {"locked by another program for good",
       [&] {
         // In write-ahead mode an exclusive lock still lets readers in; a file in the rollback journal mode
         // (as older versions left it) is closed to them.
         writeRealDatabase();
         test::RawDatabase(path).exec("PRAGMA journal_mode = DELETE");
         lockHolder = std::make_unique<test::RawDatabase>(path);
         lockHolder->exec("BEGIN EXCLUSIVE");
       },
       "database is locked"},
  };
  // Past one busy wait, so that the start has to give up; a shorter lock is waited for (below).
  databaseLockWait = std::chrono::milliseconds(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(writePreferences(R"({"onboarding_completed": true})"));
    // Most cases write straight to the path, which needs its folder; the application has not run
    // yet to create it.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_NO_FATAL_FAILURE(c.arrange());
    // Taken after the arranging, so the comparison below covers what the start did and not what
    // the test did.
    const QByteArray before = contentsOf(path);
    ASSERT_NO_FATAL_FAILURE(start(0));
    ASSERT_TRUE(test::waitUntil([&] { return !failures.isEmpty() || app->rootView().mainApp() != nullptr; }, 15000));
    // Exactly one: a single cause must not be reported again by the steps that come after it.
    ASSERT_EQ(failures.size(), 1) << log.join("\n").toStdString();
    EXPECT_NE(failures.first().indexOf(c.error), -1) << failures.first().toStdString();
    EXPECT_EQ(app->rootView().mainApp(), nullptr);
    // No agent gets an endpoint whose every tool would fail.
    EXPECT_FALSE(app->started().mcpServer);
    restartModule();
    // Let go of before the file is compared and deleted, so that the next case does not meet this
    // lock.
    lockHolder.reset();
    EXPECT_EQ(contentsOf(path), before);
    if (QFileInfo(path).isDir()) {
      // For a folder the byte comparison is empty on both sides and proves nothing, so its
      // emptiness is checked here: the start left no file inside.
      EXPECT_TRUE(QDir(path).isEmpty());
      ASSERT_TRUE(QDir(path).removeRecursively());
    }
    // Clears the path for the next case. In the folder case nothing is left to remove, and the
    // result is ignored.
    QFile::remove(path);
  }
}

// What the failure window says: in the stored language (the start language when none is stored), a data folder
// that is a file and a full disk in plain words, and the log only where there is one.
TEST_F(AppMainTest, AStartUpFailureIsToldInTheUsersLanguageAndSaysWhatIsWrong) {
  using Call = test::FailingSqliteVfs::Call;
  using Cause = StartupFailure::Cause;
  struct Case {
    const char* name;
    QByteArray preferences;
    // How the disk fails while the database is opened, if it does.
    std::optional<Call> call;
    int result;
    int systemErrno;
    bool databaseExists;  // a database of this version is there already (its log in WAL mode too)
    bool dataFolderIsFile;
    Cause cause;
    QString locale;
  };
  // Either code can show a full disk. SQLITE_IOERR_SHMSIZE does so with errno 0, and
  // SQLITE_IOERR_SHMMAP does together with ENOSPC. A read error with EIO stays "other". The first
  // row stores no language and so expects the start language, pt_BR; the rest each store a
  // different one.
  const Case cases[] = {
      {"the data folder is a file, nothing stored", "{}", {}, 0, 0, false, true, Cause::dataFolderIsFile, "pt_BR"},
      {"the database finds the disk full", R"({"locale": "en"})", Call::write, SQLITE_FULL, ENOSPC, false, false,
       Cause::diskFull, "en"},
      {"the shared memory cannot grow", R"({"locale": "es"})", Call::shmMap, SQLITE_IOERR_SHMSIZE, 0, true, false,
       Cause::diskFull, "es"},
      {"the shared memory cannot be mapped for want of space", R"({"locale": "kk"})", Call::shmMap, SQLITE_IOERR_SHMMAP,
       ENOSPC, true, false, Cause::diskFull, "kk"},
      {"a read fails on a broken disk", R"({"locale": "ru"})", Call::read, SQLITE_IOERR_READ, EIO, true, false,
       Cause::other, "ru"},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A data folder of its own: the database of the run before may still be closing.
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data-%1").arg(++run)).toLocal8Bit());
    // Read after the variable above has changed, so this folder and the database path below belong
    // to the current case.
    const QString dataFolder = QFileInfo(AppLog::filePath()).absolutePath();
    const QString databasePath = AppDatabase::openConnection().path();
    ASSERT_TRUE(QDir().mkpath(dataFolder));
    // Made while the disk still works: the failing layer comes in only just before the start.
    if (c.databaseExists) {
      AppDatabase database(DatabaseConnection::file(databasePath));
      ASSERT_NO_THROW(test::await(database.run([](DbSession& db) { db.execute("SELECT 1"); })));
    }
    {
      // Hides the fixture's list of the same name inside this block. Closing the file at the end
      // of the block matters because the folder may be removed next.
      QFile log(AppLog::filePath());  // a log from an earlier run
      ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    }
    if (c.dataFolderIsFile) {
      // The folder with its log goes first, since a file cannot take the name of an existing
      // folder.
      ASSERT_TRUE(QDir(dataFolder).removeRecursively());
      QFile blocker(dataFolder);
      ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    ASSERT_NO_FATAL_FAILURE(writePreferences(c.preferences));
    std::optional<test::FailingSqliteVfs> disk;
    // Only cases with a failing call get the faulty disk. It goes in last, so that the
    // preparations above do not trip over it.
    if (c.call) disk.emplace(*c.call, c.result, c.systemErrno);
    ASSERT_NO_FATAL_FAILURE(start(0));
    ASSERT_TRUE(test::waitUntil([&] { return !failures.isEmpty() || app->rootView().mainApp() != nullptr; }, 15000));
    // Taken out as soon as the outcome is known, so that shutting down and the next case work on a
    // sound disk.
    disk.reset();
    ASSERT_EQ(failures.size(), 1) << log.join("\n").toStdString();
    const StartupFailure& failure = app->failure();
    // The expected sentences come from the translations themselves, so a change of wording does
    // not break this test, but a wrong language does.
    const auto texts = lookupAppLocalizations(AppLocale::parse(c.locale));
    EXPECT_EQ(failure.cause, c.cause);
    EXPECT_EQ(failure.title, texts->startupFailedTitle());
    EXPECT_TRUE(failure.text.endsWith(texts->startupFailedClose())) << failure.text.toStdString();
    switch (c.cause) {
      case Cause::dataFolderIsFile:
        // The reason keeps its English wording even here, where the window's text is Portuguese;
        // only title and text are translated.
        EXPECT_TRUE(failure.reason.startsWith("The data folder " + dataFolder + " is a file"))
            << failure.reason.toStdString();
        EXPECT_TRUE(failure.text.startsWith(texts->startupDataFolderIsFile(dataFolder))) << failure.text.toStdString();
        // The log would lie inside the data folder, which is a plain file in this case.
        EXPECT_FALSE(failure.text.contains(AppLog::filePath())) << "names a log that cannot exist";
        break;
      case Cause::diskFull:
        EXPECT_TRUE(failure.reason.startsWith("The disk is full: ")) << failure.reason.toStdString();
        EXPECT_TRUE(failure.text.startsWith(texts->startupDiskFull(dataFolder))) << failure.text.toStdString();
        EXPECT_TRUE(failure.text.contains(texts->startupFailedLog(AppLog::filePath())));
        break;
      case Cause::other:
        // With no plainer words for the cause, the reason is the reported message unchanged, and
        // the window's text opens with it.
        EXPECT_EQ(failure.reason, failures.first());
        EXPECT_TRUE(failure.text.startsWith(failure.reason)) << failure.text.toStdString();
        EXPECT_TRUE(failure.text.contains(texts->startupFailedLog(AppLog::filePath())));
        break;
    }
    restartModule();
  }
  // Back to the usual folder, since the environment belongs to the whole process and outlasts this
  // test.
  qputenv("XDG_DATA_HOME", dir.filePath("data").toLocal8Bit());
}

TEST_F(AppMainTest, ADatabaseLockedAtTheStartForLongerThanOneBusyWaitIsWaitedForAndTheLoadingScreenSaysSo) {
  const QString path = AppDatabase::openConnection().path();
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
  {
    AppDatabase database(DatabaseConnection::file(path));
    test::await(database.run([](DbSession& db) { db.execute("SELECT 1"); }));
  }
  // Closed even to readers, as in the rollback journal mode; let go of after more than one busy wait.
  test::RawDatabase(path).exec("PRAGMA journal_mode = DELETE");
  // Held by pointer so that the timer can end the lock by destroying the connection, and so that
  // the checks below can see whether it is still there.
  auto lockHolder = std::make_unique<test::RawDatabase>(path);
  lockHolder->exec("BEGIN EXCLUSIVE");
  QTimer release;
  release.setSingleShot(true);
  // Fires in this thread's event loop, which the waits below keep turning; a blocking wait here
  // would keep the lock for ever.
  QObject::connect(&release, &QTimer::timeout, [&lockHolder] { lockHolder.reset(); });
  release.start(std::chrono::milliseconds(4500));
  ASSERT_NO_FATAL_FAILURE(writePreferences(R"({"onboarding_completed": true, "locale": "ru"})"));
  ASSERT_NO_FATAL_FAILURE(start(0));
  // Meanwhile the loading screen says why, in the stored language.
  const auto waitMessage = [&] {
    QQuickItem* text = app->rootView().rootItem()->findChild<QQuickItem*>("startupWaitMessage");
    // An item that exists but is hidden counts as no message, so the wait ends only when the user
    // could read it.
    return text && text->isVisible() ? text->property("text").toString() : QString();
  };
  ASSERT_TRUE(test::waitUntil([&] { return !waitMessage().isEmpty() || !failures.isEmpty(); }, 10000))
      << log.join("\n").toStdString();
  EXPECT_EQ(waitMessage(), QStringLiteral("База данных занята другой программой. Ожидание…"));
  saveScreenshot(window.grabWindow(), "startup-database-in-use.png");
  // The lock is still held, so the message came during the wait and not after it.
  EXPECT_TRUE(lockHolder);
  ASSERT_TRUE(test::waitUntil([&] { return !failures.isEmpty() || app->rootView().mainApp() != nullptr; }, 20000));
  EXPECT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();
  // The main view came only after the lock was gone: the start waited for it instead of going
  // ahead without the database.
  EXPECT_FALSE(lockHolder);
  EXPECT_NE(app->rootView().mainApp(), nullptr);
}

}  // namespace
