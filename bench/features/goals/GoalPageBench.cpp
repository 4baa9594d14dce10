// The goals page at scale: daybrook's window with the real application module, rendered offscreen, over a
// project of 10,000 tasks holding a goal of two tasks (the newest, shown first) and a goal of 500 related tasks.
// The page is opened from the rail, then the large goal is chosen with a click on its card: the program prints
// the time from the click to the first frame that shows its drawing, the frame times while the drawing is
// panned sideways a step on every frame, the resident memory, and the interface thread's CPU time for one agent
// update_task (over the module's own MCP endpoint) of a task of the shown goal, of a task in no goal, and for a
// burst of 50 updates of the shown goal's tasks.
// Usage: goal-page-bench [--tasks N] [--goal N] [--frames N] [--updates N] [--hold SECONDS]
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BenchRunner.h"
#include "EngineWindow.h"
#include "Runner.h"
#include "RunnerRules.h"
#include "core/storage/PreferenceStore.h"
#include "mcp/McpLoadClient.h"
#include "mcp/OffscreenBench.h"
#include "mcp/TaskDatabase.h"

namespace {

using namespace vellora;

QQuickItem* findItem(QQuickItem* item, const std::function<bool(QQuickItem*)>& matches) {
  if (!item->isVisible()) return nullptr;
  if (matches(item)) return item;
  const QList<QQuickItem*> children = item->childItems();
  for (QQuickItem* child : children) {
    if (QQuickItem* found = findItem(child, matches)) return found;
  }
  return nullptr;
}

int countItems(QQuickItem* item, const QString& name) {
  int count = item->objectName() == name ? 1 : 0;
  const QList<QQuickItem*> children = item->childItems();
  for (QQuickItem* child : children) count += countItems(child, name);
  return count;
}

QQuickItem* named(QQuickWindow& window, const QString& name) {
  return findItem(window.contentItem(), [&name](QQuickItem* item) { return item->objectName() == name; });
}

double threadCpuMs() { return bench::threadCpuSeconds() * 1e3; }

double residentMb() {
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  long pages = 0;
  long resident = 0;
  if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(statm);
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, std::size_t(q * double(values.size())))];
}

// The ids of what was seeded.
struct Seeded {
  std::int64_t projectId = 0;
  std::int64_t largeGoalId = 0;
  // A task of the large goal and a task in no goal.
  std::int64_t memberId = 0;
  std::int64_t looseId = 0;
};

// `tasks` tasks in one project; the first `goal` of them form a goal whose tasks each follow one of the eight
// before them (a plan of branches that join), the two after them a newer goal of their own.
Seeded seed(int tasks, int goal) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir().mkpath(folder);
  bench::TaskDatabase database(QDir(folder).filePath(QStringLiteral("database3.sqlite")));
  Seeded seeded;
  seeded.projectId = database.seed(tasks);
  seeded.largeGoalId = bench::awaitResult(database.database().transaction([&](DbSession& db) {
    const auto addGoal = [&](std::int64_t first, std::int64_t count) {
      db.execute("INSERT INTO goals (project_id, created_at) VALUES (?, 0)", {seeded.projectId});
      const std::int64_t goalId = db.lastInsertRowId();
      for (std::int64_t i = 0; i < count; ++i) {
        db.execute("INSERT INTO goals_tasks (goal_id, todo_id) VALUES (?, ?)", {goalId, first + i});
        if (i > 0) {
          const std::int64_t parent = first + std::max<std::int64_t>(0, i - 1 - (i * 7919) % 8);
          db.execute("INSERT INTO todo_todo_table (parent_id, child_id) VALUES (?, ?)", {parent, first + i});
        }
      }
      return goalId;
    };
    const std::int64_t large = addGoal(1, goal);
    addGoal(goal + 1, 2);
    return large;
  }));
  seeded.memberId = goal / 2;
  seeded.looseId = goal + 10;
  PreferenceStore preferences(PreferenceStore::defaultFilePath());
  preferences.setValue(QStringLiteral("onboarding_completed"), true);
  preferences.setValue(QStringLiteral("active_project_id"), seeded.projectId);
  preferences.setValue(QStringLiteral("active_todo_views"), QStringLiteral("list,kanban,graph,goals,timeline,chat"));
  return seeded;
}

// An agent on a thread of its own: one MCP session, update_task calls made when asked.
class Agent {
 public:
  explicit Agent(int port) : port_(port) {}
  // Calls update_task `count` times in a row, giving the tasks `ids` (in turn) a new title; `done` is set after
  // the last answer.
  void update(std::vector<std::int64_t> ids, int count) {
    done_ = false;
    if (thread_.joinable()) thread_.join();
    thread_ = std::thread([this, ids = std::move(ids), count] {
      try {
        if (!client_) {
          client_ = std::make_unique<bench::BlockingClient>(port_);
          session_ = bench::openSession(*client_);
        }
        for (int i = 0; i < count; ++i) {
          const std::int64_t id = ids[std::size_t(i) % ids.size()];
          const std::string arguments =
              R"({"id":)" + std::to_string(id) + R"(,"title":"Renamed )" + std::to_string(++round_) + R"("})";
          const std::string answer =
              client_->exchange(bench::post("/mcp", bench::toolCall("update_task", arguments), session_));
          if (answer.compare(0, 12, "HTTP/1.1 200") != 0) failed_ = true;
        }
      } catch (const std::exception& error) {
        std::fprintf(stderr, "goal-page-bench: the agent failed: %s\n", error.what());
        failed_ = true;
      }
      done_ = true;
    });
  }
  ~Agent() {
    if (thread_.joinable()) thread_.join();
  }
  [[nodiscard]] bool done() const { return done_; }
  [[nodiscard]] bool failed() const { return failed_; }

 private:
  int port_;
  std::unique_ptr<bench::BlockingClient> client_;
  std::string session_;
  int round_ = 0;
  std::thread thread_;
  std::atomic<bool> done_{true};
  std::atomic<bool> failed_{false};
};

// Runs the event loop until `ready` (asked every 2 ms, the loop sleeping between), at most `ms`; false when it
// never was. Without `ready`, for `ms`.
bool spinUntil(const std::function<bool()>& ready, int ms = 60000) {
  QEventLoop loop;
  QTimer poll;
  bool met = false;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (ready && ready()) {
      met = true;
      loop.quit();
    }
  });
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  poll.start(2);
  if (!ready || !ready())
    loop.exec();
  else
    met = true;
  return met || !ready;
}

void spin(int ms) { spinUntil({}, ms); }

}  // namespace

int main(int argc, char** argv) {
  runner::pinLocalTimeZone();
  QTemporaryDir home;
  bench::prepareOffscreenApplication(home, VELLORA_VERSION);
  QGuiApplication application(argc, argv);
  QCommandLineParser options;
  options.addHelpOption();
  options.addOption({"tasks", "Tasks in the active project.", "count", "10000"});
  options.addOption({"goal", "Tasks of the large goal.", "count", "500"});
  options.addOption({"frames", "Frames measured while the drawing pans.", "count", "300"});
  options.addOption({"updates", "Single updates measured of each kind.", "count", "5"});
  options.addOption({"hold",
                     "Seconds the window stays as it is before the measures, for a look by hand (run it "
                     "on a display with QT_QPA_PLATFORM=xcb).",
                     "seconds", "0"});
  options.process(application);
  const int goal = std::max(3, options.value("goal").toInt());
  const int tasks = std::max(goal + 20, options.value("tasks").toInt());
  const int frames = std::max(10, options.value("frames").toInt());
  const int updates = std::max(1, options.value("updates").toInt());

  const Seeded seeded = seed(tasks, goal);
  const int port = bench::freePort();
  qputenv("VELLORA_MCP_PORT", QByteArray::number(port));
  runner::EngineWindow window(runner::EngineProject{VELLORA_APP_MODULE, {}});
  if (!window.create(runner::kWindowTitle, runner::kWindowOrigin, runner::kWindowSize)) {
    std::fprintf(stderr, "%s\n", qPrintable(window.error()));
    return 1;
  }
  int swaps = 0;
  QElapsedTimer sinceSwap;
  std::vector<double> frameMs;
  bool recording = false;
  QObject::connect(&window, &QQuickWindow::frameSwapped, &application, [&] {
    ++swaps;
    if (recording && sinceSwap.isValid()) frameMs.push_back(double(sinceSwap.nsecsElapsed()) / 1e6);
    sinceSwap.restart();
  });
  const auto fail = [](const char* what) {
    std::fprintf(stderr, "goal-page-bench: %s\n", what);
    return 1;
  };
  const auto click = [&](QQuickItem* item) {
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
  };

  if (!spinUntil([&] { return named(window, "rail-goals") != nullptr && named(window, "todoTile") != nullptr; }))
    return fail("the list page never showed");
  spin(500 + 1000 * std::max(0, options.value("hold").toInt()));
  click(named(window, "rail-goals"));
  if (!spinUntil([&] { return named(window, "metroStation") != nullptr; })) return fail("the goals page never showed");
  spin(1000);

  // Choose the large goal.
  QQuickItem* card = findItem(window.contentItem(), [&](QQuickItem* item) {
    return item->objectName() == "goalCard" && item->property("goalId").toLongLong() == seeded.largeGoalId;
  });
  if (card == nullptr) return fail("no card of the large goal");
  QQuickItem* body = named(window, "goalBody");
  const double rssBefore = residentMb();
  const double cpuBefore = threadCpuMs();
  QElapsedTimer choose;
  choose.start();
  const auto shown = [&] {
    QObject* model = body->property("model").value<QObject*>();
    return model != nullptr && model->property("goalId").toLongLong() == seeded.largeGoalId;
  };
  click(card);
  double chooseMs = -1;
  // The frame swapped once the body holds the goal is the first that shows it.
  const QMetaObject::Connection firstFrame = QObject::connect(&window, &QQuickWindow::frameSwapped, &application, [&] {
    if (chooseMs < 0 && shown()) chooseMs = double(choose.nsecsElapsed()) / 1e6;
  });
  if (!spinUntil([&] { return chooseMs >= 0; })) return fail("the large goal never showed");
  QObject::disconnect(firstFrame);
  const double chooseCpu = threadCpuMs() - cpuBefore;
  spin(1000);
  const double rssAfter = residentMb();
  const int stations = countItems(window.contentItem(), "metroStation");

  // Pan the drawing a step on every frame.
  QQuickItem* scroller = named(window, "goalMapScroll");
  if (scroller == nullptr) return fail("no map scroller");
  const qreal range = std::max<qreal>(0, scroller->property("contentWidth").toReal() - scroller->width());
  qreal direction = 1;
  recording = true;
  const int swapsAtPan = swaps;
  QObject::connect(&window, &QQuickWindow::frameSwapped, &application, [&] {
    if (!recording) return;
    const qreal x = scroller->property("contentX").toReal() + direction * 9;
    if (x > range || x < 0) direction = -direction;
    scroller->setProperty("contentX", std::clamp<qreal>(x, 0, range));
    window.update();
  });
  window.update();
  if (!spinUntil([&] { return swaps - swapsAtPan >= frames; })) return fail("the pan never ended");
  recording = false;
  spin(500);

  // Agent updates: the idle cost of the same span is taken off.
  Agent agent(port);
  const auto updateCost = [&](std::vector<std::int64_t> ids, int count) {
    const double idleStart = threadCpuMs();
    spin(400);
    const double idle = threadCpuMs() - idleStart;
    const double start = threadCpuMs();
    agent.update(std::move(ids), count);
    spinUntil([&] { return agent.done(); });
    spin(400);
    return threadCpuMs() - start - idle;
  };
  updateCost({seeded.memberId}, 1);  // the session and the first call's warm-up
  std::vector<double> member;
  std::vector<double> loose;
  for (int i = 0; i < updates; ++i) {
    member.push_back(updateCost({seeded.memberId}, 1));
    loose.push_back(updateCost({seeded.looseId}, 1));
  }
  std::vector<std::int64_t> burstIds;
  for (int i = 0; i < 50; ++i) burstIds.push_back(1 + (std::int64_t(i) * 37) % goal);
  const double burst = updateCost(burstIds, 50);
  if (agent.failed()) return fail("an update_task failed");

  std::printf("goals page, %d tasks, a goal of %d, %s offscreen\n", tasks, goal, qgetenv("QT_QUICK_BACKEND").data());
  std::printf(
      "choose the goal: %.1f ms to its first frame (UI thread %.1f ms), %d station items, rss %.1f MB (+%.1f)\n",
      chooseMs, chooseCpu, stations, rssAfter, rssAfter - rssBefore);
  std::printf("pan the drawing: %zu frames, p50 %.2f ms, p95 %.2f ms, p99 %.2f ms\n", frameMs.size(),
              quantile(frameMs, 0.5), quantile(frameMs, 0.95), quantile(frameMs, 0.99));
  std::printf(
      "update_task, UI thread: a task of the goal %.2f ms, a task in no goal %.2f ms (medians of %d), "
      "50 in a row %.1f ms\n",
      quantile(member, 0.5), quantile(loose, 0.5), updates, burst);
  return 0;
}
