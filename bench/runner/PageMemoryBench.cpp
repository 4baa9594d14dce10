// Memory that moving between pages leaves behind: daybrook's window with the real application module, rendered
// offscreen by the software renderer, over private XDG folders seeded before it starts (N tasks in one project,
// spread over its statuses and over 90 days, the first min(N, 500) related in one chain, the project's goal).
// A tour taps every page of the rail in turn (list, calendar, kanban, graph, goals, timeline, chats, settings),
// waits until each shows its data and lets it settle, then comes back to the list page, where the resident memory
// (VmRSS) is taken. It prints the memory on the list page before the first tour, after the first tour, after
// every later one, and a minute after the last one on the list page, then whether the goals are met: after the
// last tour no higher than after the first and at most 150 MB above the list page's first visit; a minute back on
// the list at most 80 MB above that first visit. With --agents A, A agents rename tasks over the module's MCP
// endpoint meanwhile, one call every 200 ms each.
//
// Usage: page-memory-bench [--tasks N] [--tours T] [--settle MS] [--rest S] [--agents A]
#include <malloc.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EngineWindow.h"
#include "PageProbe.h"
#include "Runner.h"
#include "RunnerRules.h"
#include "WindowItems.h"
#include "core/storage/PreferenceStore.h"
#include "mcp/McpLoadClient.h"
#include "mcp/TaskDatabase.h"

namespace {

using namespace vellora;

constexpr int kTasksInGoal = 500;
// A page gets this long to show its data.
constexpr int kOpenBoundMs = 60000;
// The goals.
constexpr double kToursGoalMb = 150;  // after the last tour, over the list's first visit
constexpr double kRestGoalMb = 80;    // a minute back on the list, over its first visit
constexpr int kAgentPauseMs = 200;

// One stop of a tour: the rail item tapped and what shows that its page is there.
struct Stop {
  QString railId;
  bool (*shows)(QQuickItem* root);
};

bool showsChats(QQuickItem* root) { return bench::findNamed(root, QStringLiteral("aiChatsScreen")) != nullptr; }
bool showsSettings(QQuickItem* root) { return bench::findNamed(root, QStringLiteral("settingsScreen")) != nullptr; }

std::vector<Stop> tourStops() {
  std::vector<Stop> stops;
  for (const char* name : {"list", "calendar", "kanban", "graph", "goals", "timeline"}) {
    const bench::PageCase* page = bench::pageCase(QString::fromLatin1(name));
    stops.push_back({page->railId, page->showsData});
  }
  stops.push_back({QStringLiteral("chat"), showsChats});
  stops.push_back({QStringLiteral("settings"), showsSettings});
  return stops;
}

void say(const char* format, auto... values) {
  std::printf(format, values...);
  std::fflush(stdout);
}

// Where the resident memory is, with --detail: the allocator's blocks in use and free (its arenas and large
// blocks), and the process's anonymous memory (the allocator's, the JavaScript heap's, the renderer's) apart from
// what files back.
void sayDetail() {
  const struct mallinfo2 heap = mallinfo2();
  double anonymousKb = 0, fileKb = 0;
  QFile smaps(QStringLiteral("/proc/self/smaps"));
  if (smaps.open(QIODevice::ReadOnly)) {
    bool anonymous = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
      const QList<QByteArray> words = line.simplified().split(' ');
      if (words.size() >= 5 && words[0].contains('-')) {
        anonymous = words.size() < 6 || words[5].startsWith('[');
      } else if (words.value(0) == "Rss:") {
        (anonymous ? anonymousKb : fileKb) += words.value(1).toDouble();
      }
    }
  }
  say("  heap in use %.1f MB, free in the arenas %.1f MB, anonymous rss %.1f MB, file rss %.1f MB\n",
      double(heap.uordblks + heap.hblkhd) / 1048576, double(heap.fordblks) / 1048576, anonymousKb / 1024,
      fileKb / 1024);
}

// Drives the tours on the window's thread: tap, wait for the page's data, settle, next.
class Tourist final : public QObject {
 public:
  Tourist(QQuickWindow& window, int tours, int settleMs, int restS, bool detail)
      : window_(window),
        stops_(tourStops()),
        tours_(tours),
        settleMs_(settleMs),
        restMs_(restS * 1000),
        detail_(detail) {
    poll_.setInterval(20);
    connect(&poll_, &QTimer::timeout, this, [this] { poll(); });
  }

  void start() {
    clock_.start();
    poll_.start();
  }
  [[nodiscard]] bool failed() const { return failed_; }

 private:
  enum class Phase { shell, opening, settling, resting };

  QQuickItem* root() const { return window_.contentItem(); }

  void poll() {
    switch (phase_) {
      case Phase::shell:
        if (bench::findNamed(root(), QStringLiteral("rail-settings")) == nullptr) {
          if (clock_.elapsed() > kOpenBoundMs) fail("the home shell never showed its rail");
          return;
        }
        say("start (the shell's first page): rss %.1f MB\n", bench::residentMegabytes());
        if (detail_) sayDetail();
        return tapStop(0);
      case Phase::opening:
        if (!stops_[stop_].shows(root())) {
          if (clock_.elapsed() > kOpenBoundMs) fail(qPrintable("rail-" + stops_[stop_].railId + " showed no data"));
          return;
        }
        phase_ = Phase::settling;
        clock_.restart();
        return;
      case Phase::settling:
        if (clock_.elapsed() < settleMs_) return;
        return arrived();
      case Phase::resting:
        if (clock_.elapsed() < restMs_) return;
        rest_ = bench::residentMegabytes();
        say("%d s back on the list page: rss %.1f MB\n", restMs_ / 1000, rest_);
        if (detail_) sayDetail();
        return finish();
    }
  }

  // The page of the current stop has shown its data and settled.
  void arrived() {
    const bool onList = stop_ == 0;
    if (onList && tour_ == 0) {
      first_ = bench::residentMegabytes();
      say("list page, first visit: rss %.1f MB\n", first_);
      if (detail_) sayDetail();
    } else if (onList) {
      const double rss = bench::residentMegabytes();
      if (tour_ == 1) afterFirstTour_ = rss;
      last_ = rss;
      say("after tour %d: rss %.1f MB (%+.1f MB over the first visit)\n", tour_, rss, rss - first_);
      if (detail_) sayDetail();
      if (tour_ == tours_) {
        phase_ = Phase::resting;
        clock_.restart();
        return;
      }
    }
    const std::size_t next = (stop_ + 1) % stops_.size();
    if (next == 0) ++tour_;
    tapStop(next);
  }

  void tapStop(std::size_t stop) {
    stop_ = stop;
    QQuickItem* item = bench::findNamed(root(), "rail-" + stops_[stop].railId);
    if (item == nullptr) return fail(qPrintable("no rail item rail-" + stops_[stop].railId));
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(&window_, Qt::LeftButton, Qt::NoModifier, centre);
    phase_ = Phase::opening;
    clock_.restart();
  }

  void fail(const char* message) {
    say("error %s\n", message);
    failed_ = true;
    poll_.stop();
    QCoreApplication::exit(1);
  }

  void finish() {
    poll_.stop();
    const auto verdict = [](bool met) { return met ? "met" : "NOT met"; };
    say("goal: after %d tours <= after the first tour (%.1f <= %.1f MB) %s\n", tours_, last_, afterFirstTour_,
        verdict(last_ <= afterFirstTour_));
    say("goal: after %d tours <= list's first visit + %.0f MB (%.1f <= %.1f MB) %s\n", tours_, kToursGoalMb, last_,
        first_ + kToursGoalMb, verdict(last_ <= first_ + kToursGoalMb));
    say("goal: %d s back on the list <= list's first visit + %.0f MB (%.1f <= %.1f MB) %s\n", restMs_ / 1000,
        kRestGoalMb, rest_, first_ + kRestGoalMb, verdict(rest_ <= first_ + kRestGoalMb));
    QCoreApplication::exit(0);
  }

  QQuickWindow& window_;
  const std::vector<Stop> stops_;
  const int tours_;
  const int settleMs_;
  const int restMs_;
  const bool detail_;
  QTimer poll_;
  QElapsedTimer clock_;
  Phase phase_ = Phase::shell;
  std::size_t stop_ = 0;
  int tour_ = 0;
  double first_ = 0;
  double afterFirstTour_ = 0;
  double last_ = 0;
  double rest_ = 0;
  bool failed_ = false;
};

// Agents that rename tasks over the endpoint, each on a thread of its own, until stopped.
class Agents {
 public:
  Agents(int count, int port, std::int64_t firstTaskId, int tasks) {
    for (int agent = 0; agent < count; ++agent) {
      threads_.emplace_back([this, agent, port, firstTaskId, tasks] {
        try {
          // The endpoint starts with the module, a little after the window.
          std::unique_ptr<bench::BlockingClient> connected;
          for (int attempt = 0; connected == nullptr; ++attempt) {
            try {
              connected = std::make_unique<bench::BlockingClient>(port);
            } catch (const std::exception&) {
              if (attempt == 100 || stop_) throw;
              std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
          }
          bench::BlockingClient& client = *connected;
          const std::string session = bench::openSession(client);
          for (int call = 0; !stop_; ++call) {
            const std::int64_t id = firstTaskId + (agent * 97 + call * 13) % tasks;
            const std::string arguments =
                R"({"id":)" + std::to_string(id) + R"(,"title":"Renamed )" + std::to_string(call) + R"("})";
            (void)client.exchange(bench::post("/mcp", bench::toolCall("update_task", arguments), session));
            std::this_thread::sleep_for(std::chrono::milliseconds(kAgentPauseMs));
          }
        } catch (const std::exception& error) {
          std::fprintf(stderr, "page-memory-bench: agent %d stopped: %s\n", agent, error.what());
        }
      });
    }
  }
  ~Agents() {
    stop_ = true;
    for (std::thread& thread : threads_) thread.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

}  // namespace

int main(int argc, char** argv) {
  runner::pinLocalTimeZone();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QT_QUICK_BACKEND", "software", 0);
  // The application's folders are private to the run, set before anything reads them.
  QTemporaryDir home;
  for (const char* folder : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
    setenv(folder, qPrintable(QDir(home.path()).filePath(QString::fromLatin1(folder))), 1);
  QCoreApplication::setOrganizationName("com.orvane");
  QCoreApplication::setApplicationName("Vellora");
  QCoreApplication::setApplicationVersion(VELLORA_VERSION);
  QGuiApplication application(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription("Tours every page of daybrook's window and prints the memory left behind.");
  parser.addHelpOption();
  parser.addOptions({{"tasks", "Tasks in the project.", "count", "800"},
                     {"tours", "Tours of every page.", "count", "20"},
                     {"settle", "Milliseconds on each page once it shows its data.", "ms", "1000"},
                     {"rest", "Seconds back on the list page before the last figure.", "seconds", "60"},
                     {"agents", "Agents renaming tasks meanwhile.", "count", "0"},
                     {"detail", "Also prints where the memory is at each figure."}});
  parser.process(application);
  const int tasks = std::max(1, parser.value("tasks").toInt());

  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir().mkpath(folder);
  std::int64_t projectId = 0;
  std::int64_t firstTaskId = 0;
  {
    bench::TaskDatabase database(QDir(folder).filePath(QStringLiteral("database3.sqlite")));
    projectId = database.seed(
        tasks,
        {.spread = std::chrono::hours(24 * 90), .chainLength = kTasksInGoal, .chained = std::min(tasks, kTasksInGoal)});
    firstTaskId = database.firstTaskId(projectId);
  }
  PreferenceStore preferences(PreferenceStore::defaultFilePath());
  preferences.setValue(QStringLiteral("onboarding_completed"), true);
  preferences.setValue(QStringLiteral("active_project_id"), projectId);
  preferences.setValue(QStringLiteral("active_todo_views"),
                       QStringLiteral("calendar,list,kanban,graph,goals,timeline,chat"));
  const int port = bench::freePort();
  qputenv("VELLORA_MCP_PORT", QByteArray::number(port));

  runner::EngineWindow window(runner::EngineProject{VELLORA_APP_MODULE, {}});
  if (!window.create(runner::kWindowTitle, runner::kWindowOrigin, runner::kWindowSize)) {
    std::fprintf(stderr, "page-memory-bench: %s\n", qPrintable(window.error()));
    return 1;
  }
  say("%s renderer on %s, %d tasks, %s tours, %s ms on each page, %s agents\n",
      qgetenv("QT_QUICK_BACKEND").isEmpty() ? "default" : qgetenv("QT_QUICK_BACKEND").constData(),
      qPrintable(QGuiApplication::platformName()), tasks, qPrintable(parser.value("tours")),
      qPrintable(parser.value("settle")), qPrintable(parser.value("agents")));
  Tourist tourist(window, std::max(1, parser.value("tours").toInt()), std::max(0, parser.value("settle").toInt()),
                  std::max(0, parser.value("rest").toInt()), parser.isSet("detail"));
  std::unique_ptr<Agents> agents;
  QTimer::singleShot(0, [&] {
    if (const int count = parser.value("agents").toInt(); count > 0)
      agents = std::make_unique<Agents>(count, port, firstTaskId, tasks);
    tourist.start();
  });
  const int code = QGuiApplication::exec();
  agents.reset();
  return tourist.failed() ? 1 : code;
}
