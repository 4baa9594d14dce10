// Frame times of the task list while agents poll it: daybrook's window with the real application module, the
// list as the first page over 10,000 tasks of the active project, rendered offscreen and scrolled a step on every
// frame. First without load, then while 4 keep-alive connections call list_tasks on the module's own endpoint as
// fast as it answers. A frame's time is the span from the swap before it to its own swap: everything the
// interface's thread did in between, the endpoint's work included when it runs there. Prints p50/p99 of both
// runs and the share of a core the interface's thread used; the goal is a p99 under load of at most 16 ms, as
// without it.
// Usage: mcp-frame-bench [--seconds N] [--tasks N] [--connections N]
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EngineWindow.h"
#include "McpLoadClient.h"
#include "Runner.h"
#include "RunnerRules.h"
#include "TaskDatabase.h"
#include "WindowItems.h"
#include "core/storage/PreferenceStore.h"

namespace {

using namespace vellora;
using bench::findNamed;

// How far the list moves each frame, in pixels, and how far down it goes before it turns back.
constexpr qreal kScrollStep = 7;
constexpr qreal kScrollRange = 2000;

// The list that scrolls `item` (the nearest Flickable around it), or null.
QQuickItem* scrollerOf(QQuickItem* item) {
  while (item != nullptr && !item->inherits("QQuickFlickable")) item = item->parentItem();
  return item;
}

// A free loopback port for the module's endpoint (it listens where VELLORA_MCP_PORT says).
int freePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// Fills the application's database in the XDG data folder with `count` tasks in one project and stores the
// preferences of a user past onboarding with that project active and the task list as the first page.
std::int64_t seed(int count) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir().mkpath(folder);
  bench::TaskDatabase database(QDir(folder).filePath(QStringLiteral("database3.sqlite")));
  const std::int64_t projectId = database.seed(count);
  PreferenceStore preferences(PreferenceStore::defaultFilePath());
  preferences.setValue(QStringLiteral("onboarding_completed"), true);
  preferences.setValue(QStringLiteral("active_project_id"), projectId);
  preferences.setValue(QStringLiteral("active_todo_views"), QStringLiteral("list,kanban,graph,goals,timeline,chat"));
  return projectId;
}

// Agents calling list_tasks as fast as the endpoint answers, each on a thread and a connection of its own,
// until stopped.
class ListLoad {
 public:
  ListLoad(int port, std::int64_t projectId, int connections) {
    const std::string body = bench::toolCall("list_tasks", R"({"project_id":)" + std::to_string(projectId) + "}");
    for (int c = 0; c < connections; ++c) {
      threads_.emplace_back([this, port, body] {
        try {
          bench::BlockingClient client(port);
          const std::string request = bench::post("/mcp", body, bench::openSession(client));
          while (!stop_) {
            if (client.exchange(request).compare(0, 12, "HTTP/1.1 200") != 0) throw std::runtime_error("not 200");
            ++answered_;
          }
        } catch (const std::exception& error) {
          std::fprintf(stderr, "mcp-frame-bench: a list_tasks connection failed: %s\n", error.what());
          failed_ = true;
        }
        ++ended_;
      });
    }
  }
  ~ListLoad() {
    stop_ = true;
    for (auto& thread : threads_) thread.join();
  }

  [[nodiscard]] long long answered() const { return answered_; }
  [[nodiscard]] bool failed() const { return failed_; }
  // Asks the connections to end after their current call; ended() tells when they have.
  void stop() { stop_ = true; }
  [[nodiscard]] bool ended() const { return ended_ == static_cast<int>(threads_.size()); }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<bool> failed_{false};
  std::atomic<long long> answered_{0};
  std::atomic<int> ended_{0};
  std::vector<std::thread> threads_;
};

// CPU time of the calling thread, in seconds.
double threadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

struct FrameTimes {
  std::vector<double> ms;
  // The share of a core that the interface's thread used meanwhile.
  double busy = 0;

  [[nodiscard]] double at(double q) const {
    if (ms.empty()) return 0;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * static_cast<double>(sorted.size())))];
  }
};

// What the bench does next, one phase after the other on the interface's thread.
enum class Phase { waitingForCards, warmUp, idle, loadWarmUp, loaded, stopping };

}  // namespace

int main(int argc, char** argv) {
  runner::pinLocalTimeZone();
  // Offscreen unless told otherwise, drawn by the software renderer: the figures then depend on the CPU alone.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QT_QUICK_BACKEND", "software", 0);
  // A data, configuration and cache folder of its own, so that two runs at once do not mix.
  QTemporaryDir home;
  for (const char* folder : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
    setenv(folder, QDir(home.path()).filePath(QString::fromLatin1(folder)).toLocal8Bit().constData(), 1);
  }
  QCoreApplication::setOrganizationName("com.orvane");
  QCoreApplication::setApplicationName("Vellora");
  QCoreApplication::setApplicationVersion(VELLORA_VERSION);
  QGuiApplication application(argc, argv);
  QCommandLineParser options;
  options.addHelpOption();
  options.addOption({"seconds", "Seconds measured without and then with the load.", "seconds", "5"});
  options.addOption({"tasks", "Tasks in the active project.", "count", "10000"});
  options.addOption({"connections", "Connections calling list_tasks during the load.", "count", "4"});
  options.process(application);
  const int seconds = std::max(1, options.value("seconds").toInt());
  const int connections = std::max(1, options.value("connections").toInt());

  const std::int64_t projectId = seed(options.value("tasks").toInt());
  const int port = freePort();
  qputenv("VELLORA_MCP_PORT", QByteArray::number(port));
  runner::EngineWindow window(runner::EngineProject{VELLORA_APP_MODULE, {}});
  if (!window.create(runner::kWindowTitle, runner::kWindowOrigin, runner::kWindowSize)) {
    std::fprintf(stderr, "%s\n", qPrintable(window.error()));
    return 1;
  }

  Phase phase = Phase::waitingForCards;
  QElapsedTimer clock;
  QElapsedTimer sinceSwap;
  FrameTimes idle;
  FrameTimes loaded;
  std::unique_ptr<ListLoad> load;
  long long answeredAtStart = 0;
  long long answered = 0;
  double loadedSeconds = 0;
  QQuickItem* list = nullptr;
  qreal direction = 1;
  int status = 0;

  double cpuAtStart = 0;
  const auto next = [&](Phase to) {
    phase = to;
    clock.restart();
    cpuAtStart = threadCpuSeconds();
  };
  const auto busy = [&] { return (threadCpuSeconds() - cpuAtStart) * 1000 / double(clock.elapsed()); };
  QObject::connect(&window, &QQuickWindow::frameSwapped, &application, [&] {
    const double frameMs = sinceSwap.isValid() ? double(sinceSwap.nsecsElapsed()) / 1e6 : 0;
    sinceSwap.restart();
    switch (phase) {
      case Phase::waitingForCards:
        list = scrollerOf(findNamed(window.contentItem(), QStringLiteral("todoTile")));
        if (list == nullptr) return;
        next(Phase::warmUp);
        break;
      case Phase::warmUp:
        if (clock.elapsed() > 1000) next(Phase::idle);
        break;
      case Phase::idle:
        idle.ms.push_back(frameMs);
        if (clock.elapsed() > seconds * 1000) {
          idle.busy = busy();
          load = std::make_unique<ListLoad>(port, projectId, connections);
          next(Phase::loadWarmUp);
        }
        break;
      case Phase::loadWarmUp:
        if (clock.elapsed() > 1000) {
          answeredAtStart = load->answered();
          next(Phase::loaded);
        }
        break;
      case Phase::loaded:
        loaded.ms.push_back(frameMs);
        if (clock.elapsed() > seconds * 1000 || load->failed()) {
          loadedSeconds = double(clock.elapsed()) / 1000;
          loaded.busy = busy();
          answered = load->answered() - answeredAtStart;
          load->stop();
          next(Phase::stopping);
        }
        break;
      case Phase::stopping:
        // The connections end once their calls are answered, which may need this thread: it keeps turning.
        if (load->ended()) {
          status = load->failed() ? 1 : 0;
          load.reset();
          QCoreApplication::quit();
          return;
        }
        break;
    }
    // The next frame moves the list on, so that every frame draws something new.
    const qreal y = list->property("contentY").toReal() + direction * kScrollStep;
    if (y > kScrollRange || y < 0) direction = -direction;
    list->setProperty("contentY", std::clamp<qreal>(y, 0, kScrollRange));
    window.update();
  });
  // A guard against a run that never ends (the cards never show, an answer never comes).
  const int boundMs = (2 * seconds + 60) * 1000;
  QTimer::singleShot(boundMs, &application, [&] {
    std::fprintf(stderr, "mcp-frame-bench: no end after %d s (phase %d)\n", boundMs / 1000, int(phase));
    QCoreApplication::exit(1);
  });
  const int exitCode = QGuiApplication::exec();
  if (exitCode != 0) return exitCode;

  std::printf("list page of %s tasks, scrolled every frame, %s offscreen\n", qPrintable(options.value("tasks")),
              qgetenv("QT_QUICK_BACKEND").constData());
  std::printf("%-20s %8s %9s %9s %9s %10s %14s\n", "load", "frames", "p50 ms", "p99 ms", "max ms", "UI cores",
              "list_tasks/s");
  std::printf("%-20s %8zu %9.2f %9.2f %9.2f %10.2f %14s\n", "none", idle.ms.size(), idle.at(0.5), idle.at(0.99),
              idle.at(1), idle.busy, "-");
  const std::string name = std::to_string(connections) + " x list_tasks";
  std::printf("%-20s %8zu %9.2f %9.2f %9.2f %10.2f %14.0f\n", name.c_str(), loaded.ms.size(), loaded.at(0.5),
              loaded.at(0.99), loaded.at(1), loaded.busy, double(answered) / std::max(loadedSeconds, 1e-9));
  const bool met = loaded.at(0.99) <= 16.0;
  std::printf("goal: p99 under load <= 16 ms: %s\n", met ? "met" : "NOT met");
  return status;
}
