#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "BlockingMcpClient.h"
#include "DaybrookLauncher.h"
#include "RunnerRules.h"
#include "X11Windows.h"

using namespace vellora;

namespace {

// A guard against a process that never ends; the goal is a fraction of it.
constexpr int kExitBoundMs = 2000;
// The desktop shell's rail, in window coordinates: the centre of its first page button, and the distance from one
// button to the next. Eight pages with every view enabled.
constexpr int kRailX = 40;
constexpr int kRailFirstY = 94;
constexpr int kRailStep = 56;
constexpr int kShellPages = 8;
// Long enough for a page to load its tasks and draw them.
constexpr int kPageSettleMs = 800;

// Four agents creating tasks as fast as the endpoint answers, until it goes away, while two more poll the
// project's list (answers written off the interface's thread may be under way at quit); the four keep the ids
// of every task whose creation was acknowledged.
class CreateTaskLoad {
 public:
  CreateTaskLoad(int port, std::int64_t projectId) {
    for (int c = 0; c < 2; ++c) {
      clients_.emplace_back([this, port, projectId] {
        test::BlockingMcpClient client(port);
        if (!client.initialize()) return;
        while (!stop_ && client.callTool("list_tasks", R"({"project_id":)" + std::to_string(projectId) + "}")) {
        }
      });
    }
    for (int c = 0; c < 4; ++c) {
      clients_.emplace_back([this, port, projectId, c] {
        test::BlockingMcpClient client(port);
        if (!client.initialize()) return;
        for (int i = 0; !stop_; ++i) {
          const auto task =
              client.callTool("create_task", R"({"project_id":)" + std::to_string(projectId) + R"(,"title":"Load )" +
                                                 std::to_string(c) + "-" + std::to_string(i) + R"("})");
          if (!task) return;
          std::lock_guard lock(mutex_);
          acknowledged_.insert(task->toObject().value("id").toInteger());
        }
      });
    }
  }
  ~CreateTaskLoad() { finish(); }

  [[nodiscard]] std::size_t acknowledgedCount() {
    std::lock_guard lock(mutex_);
    return acknowledged_.size();
  }
  // Waits for the clients (they end once the server has gone) and gives every acknowledged id.
  std::set<std::int64_t> finish() {
    stop_ = true;
    for (auto& client : clients_) {
      if (client.joinable()) client.join();
    }
    std::lock_guard lock(mutex_);
    return acknowledged_;
  }

 private:
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::set<std::int64_t> acknowledged_;
  std::vector<std::thread> clients_;
};

// A click of the first mouse button at `point` of the screen, as the user's pointer makes it.
bool clickScreenAt(QPoint point) {
  return QProcess::execute(VELLORA_XDOTOOL,
                           {"mousemove", QString::number(point.x()), QString::number(point.y()), "click", "1"}) == 0;
}

// The ids of every task of the project stored in the database file.
std::set<std::int64_t> storedTaskIds(const QString& path, std::int64_t projectId) {
  std::set<std::int64_t> ids;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT id FROM todos WHERE project_id = ?", -1, &statement, nullptr) == SQLITE_OK) {
      sqlite3_bind_int64(statement, 1, projectId);
      while (sqlite3_step(statement) == SQLITE_ROW) ids.insert(sqlite3_column_int64(statement, 0));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close_v2(db);
  return ids;
}

// Runs `sql` on the database file; false when it fails.
bool runSql(const QString& path, const char* sql) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close_v2(db);
  return ok;
}

// The id of the project named `name` in the database file, as text; empty when there is none.
QByteArray projectIdOf(const QString& path, const char* name) {
  QByteArray id;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT id FROM projects WHERE name = ?", -1, &statement, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(statement, 1, name, -1, SQLITE_STATIC);
      if (sqlite3_step(statement) == SQLITE_ROW) id = QByteArray::number(sqlite3_column_int64(statement, 0));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close_v2(db);
  return id;
}

// The installed program with the application module, run on a home folder of its own.
class DaybrookLifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir().mkpath(qEnvironmentVariable("HOME"));
    ASSERT_TRUE(QFile::copy(VELLORA_DAYBROOK, program()));
    ASSERT_TRUE(QDir(dir.path()).mkpath("data"));
    ASSERT_TRUE(QFile::copy(VELLORA_APP_MODULE, dir.filePath("data/libapp.so")));
  }
  QString program() const { return dir.filePath("daybrook"); }
  QString databasePath() const { return home.filePath("data/com.orvane/Vellora/database3.sqlite"); }
  QString preferencesPath() const { return home.filePath("config/com.orvane/Vellora/preferences.json"); }

  std::optional<pid_t> start(const QString& errors, const QStringList& extra = {}) {
    return test::spawnProgram(
        program(), {},
        QStringList{"HOME=" + home.path(), "XDG_DATA_HOME=" + home.filePath("data"),
                    "XDG_CONFIG_HOME=" + home.filePath("config"), "XDG_CACHE_HOME=" + home.filePath("cache"),
                    "VELLORA_MCP_PORT=" + QString::number(port)} +
            extra,
        {}, dir.filePath(errors));
  }

  // A session with the started program's endpoint, once it answers (start-up takes a moment).
  std::unique_ptr<test::BlockingMcpClient> connect() const {
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
      auto client = std::make_unique<test::BlockingMcpClient>(port);
      if (client->initialize()) return client;
      QThread::msleep(50);
    }
    return nullptr;
  }

  QTemporaryDir dir;
  QTemporaryDir home;
  int port = test::freeLoopbackPort();
};

TEST_F(DaybrookLifecycleTest, ClosingOrTerminatingUnderLoadExitsZeroAtOnceAndKeepsEveryAcknowledgedTask) {
  struct Case {
    const char* name;
    std::function<void(pid_t)> end;
  };
  const Case cases[] = {
      {"window closed", [](pid_t) { EXPECT_GE(test::closeWindowsNamed(runner::kWindowTitle), 1); }},
      {"SIGTERM", [](pid_t pid) { kill(pid, SIGTERM); }},
      {"SIGINT", [](pid_t pid) { kill(pid, SIGINT); }},
  };
  // The hang this guards against came in about one close of three: each way is tried several times.
  for (int round = 0; round < 3; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
      const auto pid = start("stderr.txt");
      ASSERT_TRUE(pid);
      auto client = connect();
      ASSERT_TRUE(client) << test::fileContents(dir.filePath("stderr.txt")).toStdString();
      const auto project = client->callTool("create_project", R"({"name":"Load"})");
      ASSERT_TRUE(project);

      const std::int64_t projectId = project->toObject().value("id").toInteger();
      CreateTaskLoad load(port, projectId);
      QDeadlineTimer warmUp(5000);
      while (load.acknowledgedCount() < 40 && !warmUp.hasExpired()) QThread::msleep(5);
      ASSERT_GE(load.acknowledgedCount(), 40u);

      QElapsedTimer clock;
      clock.start();
      c.end(*pid);
      const std::optional<int> exitCode = test::waitForExit(*pid, 30000);
      const qint64 elapsed = clock.elapsed();
      const std::set<std::int64_t> acknowledged = load.finish();

      ASSERT_TRUE(exitCode) << "still running after 30 s";
      EXPECT_EQ(*exitCode, 0) << test::fileContents(dir.filePath("stderr.txt")).toStdString();
      EXPECT_LT(elapsed, kExitBoundMs);
      // Stored exactly when acknowledged: a task stored while its client heard nothing would be made twice by
      // a client that tries again.
      const std::set<std::int64_t> stored = storedTaskIds(databasePath(), projectId);
      std::vector<std::int64_t> lost;
      std::set_difference(acknowledged.begin(), acknowledged.end(), stored.begin(), stored.end(),
                          std::back_inserter(lost));
      EXPECT_TRUE(lost.empty()) << lost.size() << " of " << acknowledged.size() << " acknowledged tasks lost";
      std::vector<std::int64_t> unanswered;
      std::set_difference(stored.begin(), stored.end(), acknowledged.begin(), acknowledged.end(),
                          std::back_inserter(unanswered));
      EXPECT_TRUE(unanswered.empty()) << unanswered.size() << " tasks stored without an answer";
    }
  }
}

TEST_F(DaybrookLifecycleTest, ALogoutAfterATourOfEveryPageExitsZero) {
  // A first run makes a project with tasks around now, so that every page has something to show.
  auto pid = start("first.txt");
  ASSERT_TRUE(pid);
  {
    auto client = connect();
    ASSERT_TRUE(client) << test::fileContents(dir.filePath("first.txt")).toStdString();
    const auto project = client->callTool("create_project", R"({"name":"Home"})");
    ASSERT_TRUE(project);
    std::string tasks;
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < 30; ++i) {
      tasks += (i == 0 ? "" : ",") + std::string(R"({"title":"Task )") + std::to_string(i) +
               R"( with a title long enough to be cut","duration_minutes":120,"started_at":")" +
               now.addSecs((i * 7 - 48) * 3600).toString(Qt::ISODate).toStdString() + R"("})";
    }
    ASSERT_TRUE(client->callTool("create_tasks", R"({"project_id":)" +
                                                     std::to_string(project->toObject().value("id").toInteger()) +
                                                     R"(,"tasks":[)" + tasks + "]}"));
  }
  kill(*pid, SIGTERM);
  ASSERT_EQ(test::waitForExit(*pid, 10000), std::optional<int>(0));
  QFile preferences(preferencesPath());
  ASSERT_TRUE(preferences.open(QIODevice::WriteOnly | QIODevice::Truncate));
  preferences.write(R"({"onboarding_completed": true, "locale": "en", "active_project_id": )" +
                    projectIdOf(databasePath(), "Home") + "}");
  preferences.close();

  struct Case {
    const char* name;
    std::function<void(pid_t)> end;
  };
  const Case cases[] = {
      {"SIGTERM", [](pid_t program) { kill(program, SIGTERM); }},
      {"SIGINT", [](pid_t program) { kill(program, SIGINT); }},
      {"window closed", [](pid_t) { EXPECT_GE(test::closeWindowsNamed(runner::kWindowTitle), 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pid = start("stderr.txt");
    ASSERT_TRUE(pid);
    ASSERT_TRUE(connect()) << test::fileContents(dir.filePath("stderr.txt")).toStdString();
    QDeadlineTimer shown(10000);
    while (test::stackingPosition(runner::kWindowTitle) < 0 && !shown.hasExpired()) QThread::msleep(20);
    // The rail's buttons, top to bottom: every page is built and kept while the next one opens.
    QThread::msleep(kPageSettleMs);
    const auto windowPixels = [] {
      return test::screenPixels(runner::kWindowOrigin.x(), runner::kWindowOrigin.y(), runner::kWindowSize.width(),
                                runner::kWindowSize.height());
    };
    const std::string firstPage = windowPixels();
    for (int page = 0; page < kShellPages; ++page) {
      ASSERT_TRUE(clickScreenAt(runner::kWindowOrigin + QPoint(kRailX, kRailFirstY + page * kRailStep)));
      QThread::msleep(kPageSettleMs);
    }
    // The last page, settings, is not the first: the clicks reached the rail.
    const std::string lastPage = windowPixels();
    EXPECT_FALSE(lastPage.empty());
    EXPECT_NE(lastPage, firstPage) << "the tour never left the first page";
    c.end(*pid);
    const std::optional<int> exitCode = test::waitForExit(*pid, 30000);
    const QByteArray errors = test::fileContents(dir.filePath("stderr.txt"));
    ASSERT_TRUE(exitCode) << "still running after 30 s";
    EXPECT_EQ(*exitCode, 0) << errors.toStdString();
    EXPECT_FALSE(errors.contains("QGuiApplication")) << errors.toStdString();
  }
}

TEST_F(DaybrookLifecycleTest, ASecondStartOnTheSameHomeBringsTheFirstWindowForwardAndExitsZero) {
  const auto first = start("first.txt");
  ASSERT_TRUE(first);
  auto client = connect();
  ASSERT_TRUE(client) << test::fileContents(dir.filePath("first.txt")).toStdString();
  QDeadlineTimer shown(10000);
  while (test::stackingPosition(runner::kWindowTitle) < 0 && !shown.hasExpired()) QThread::msleep(20);

  test::CoveringWindow cover;
  ASSERT_LT(test::stackingPosition(runner::kWindowTitle), test::stackingPosition("cover"));
  const auto second = start("second.txt");
  ASSERT_TRUE(second);
  EXPECT_EQ(test::waitForExit(*second, 15000), std::optional<int>(0));
  EXPECT_TRUE(test::fileContents(dir.filePath("second.txt")).contains("Vellora is already running"));
  QDeadlineTimer raised(5000);
  while (test::stackingPosition(runner::kWindowTitle) < test::stackingPosition("cover") && !raised.hasExpired()) {
    QThread::msleep(20);
  }
  EXPECT_GT(test::stackingPosition(runner::kWindowTitle), test::stackingPosition("cover"));

  // The first one still serves on its port, and ends as usual.
  EXPECT_TRUE(client->callTool("list_projects", "{}"));
  kill(*first, SIGTERM);
  EXPECT_EQ(test::waitForExit(*first, 10000), std::optional<int>(0));
}

TEST_F(DaybrookLifecycleTest, AStartUpFailureShowsItsReasonInAWindowAndExitsOneOnceClosed) {
  struct Case {
    const char* name;
    QString brokenFile;  // where the broken file goes, in the home folder
    QByteArray contents;
    QByteArray preferences;  // none when empty
    const char* reason;
    const char* title;  // in the stored language, or the start language
    bool logged;        // the log can exist
  };
  const Case cases[] = {
      {"unreadable preferences",
       "config/com.orvane/Vellora/preferences.json",
       "{not json",
       {},
       "Vellora could not start: Preferences file ",
       "Não foi possível iniciar o Vellora",
       true},
      {"a database of other bytes", "data/com.orvane/Vellora/database3.sqlite", QByteArray(8192, 'x'),
       R"({"locale": "ru"})", "Vellora could not start: Cannot open the database file ", "Не удалось запустить Vellora",
       true},
      {"a file where the data folder goes", "data/com.orvane/Vellora", "not a folder", R"({"locale": "en"})",
       "Vellora could not start: The data folder ", "Vellora could not start", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString broken = home.filePath(c.brokenFile);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(broken).path()));
    // What the runs before made there goes first.
    if (QFileInfo(broken).isDir()) {
      ASSERT_TRUE(QDir(broken).removeRecursively());
    }
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.contents);
    file.close();
    if (!c.preferences.isEmpty()) {
      ASSERT_TRUE(QDir().mkpath(QFileInfo(preferencesPath()).path()));
      QFile preferences(preferencesPath());
      ASSERT_TRUE(preferences.open(QIODevice::WriteOnly | QIODevice::Truncate));
      preferences.write(c.preferences);
    }

    const auto pid = start("stderr.txt");
    ASSERT_TRUE(pid);
    // The process waits with its window until the user has read it; closing it ends the program. (Asked again
    // while the process runs: a window that is still being set up may miss the first request.)
    QDeadlineTimer deadline(30000);
    bool sawWindow = false;
    std::optional<int> exitCode;
    while (!exitCode && !deadline.hasExpired()) {
      if (test::closeWindowsNamed(c.title) > 0) sawWindow = true;
      exitCode = test::waitForExit(*pid, sawWindow ? 200 : 50, /*killOnTimeout=*/false);
    }
    if (!exitCode) exitCode = test::waitForExit(*pid, 0);
    EXPECT_TRUE(sawWindow) << "no failure window titled " << c.title;
    EXPECT_EQ(exitCode, std::optional<int>(1));
    const QByteArray errors = test::fileContents(dir.filePath("stderr.txt"));
    EXPECT_TRUE(errors.contains(c.reason)) << errors.toStdString();
    EXPECT_EQ(errors.count("Vellora could not start:"), 1) << errors.toStdString();
    // The log that the window names holds the reason too.
    if (c.logged) {
      EXPECT_TRUE(test::fileContents(home.filePath("data/com.orvane/Vellora/vellora.log")).contains(c.reason));
    }
    // The broken file is left as it was for the user to inspect.
    EXPECT_EQ(test::fileContents(broken), c.contents);
    ASSERT_TRUE(QFile::remove(broken));
    QFile::remove(preferencesPath());
  }
}

TEST_F(DaybrookLifecycleTest, ClosingTheWindowWhileABoardOfThousandsOpensExitsAtOnce) {
  // A first run makes the database and a project with its statuses.
  auto pid = start("first.txt");
  ASSERT_TRUE(pid);
  {
    auto client = connect();
    ASSERT_TRUE(client) << test::fileContents(dir.filePath("first.txt")).toStdString();
    ASSERT_TRUE(client->callTool("create_project", R"({"name":"Board"})"));
  }
  kill(*pid, SIGTERM);
  ASSERT_EQ(test::waitForExit(*pid, 10000), std::optional<int>(0));
  // 5,000 tasks in the project's first status, and the board as the only view, so it opens first.
  ASSERT_TRUE(runSql(databasePath(), R"(
    WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 4999)
    INSERT INTO todos (title, description, started_at, completed_at, position, status_id, project_id)
    SELECT 'Task ' || (i + 1), CASE WHEN i % 3 = 0 THEN 'Notes' END, 1767254400 + i * 1800, 1767258000 + i * 1800, i,
           (SELECT s.id FROM todo_status s JOIN projects p ON s.project_id = p.id
            WHERE p.name = 'Board' ORDER BY s.id LIMIT 1),
           (SELECT id FROM projects WHERE name = 'Board')
    FROM n)"));
  QFile preferences(preferencesPath());
  ASSERT_TRUE(preferences.open(QIODevice::WriteOnly | QIODevice::Truncate));
  preferences.write(R"({"onboarding_completed": true, "locale": "en", "active_todo_views": "kanban", )"
                    R"("active_project_id": )" +
                    projectIdOf(databasePath(), "Board") + "}");
  preferences.close();

  pid = start("stderr.txt");
  ASSERT_TRUE(pid);
  ASSERT_TRUE(connect()) << test::fileContents(dir.filePath("stderr.txt")).toStdString();
  QDeadlineTimer shown(10000);
  while (test::stackingPosition(runner::kWindowTitle) < 0 && !shown.hasExpired()) QThread::msleep(20);
  // The board's load and its first cards are under way now.
  QThread::msleep(1500);
  QElapsedTimer clock;
  clock.start();
  EXPECT_GE(test::closeWindowsNamed(runner::kWindowTitle), 1);
  const std::optional<int> exitCode = test::waitForExit(*pid, 30000);
  ASSERT_TRUE(exitCode) << "still running after 30 s";
  EXPECT_EQ(*exitCode, 0) << test::fileContents(dir.filePath("stderr.txt")).toStdString();
  EXPECT_LT(clock.elapsed(), kExitBoundMs);
}

}  // namespace
