// Frame times of the task list while agents poll it and write to it: daybrook's window with the real application
// module, the list as the first page over 10,000 tasks of the active project, rendered offscreen and scrolled a
// step on every frame. First without load, then while 4 keep-alive connections call list_tasks on the module's
// own endpoint as fast as it answers, then while 16 agents call create_task in the listed project as fast as it
// answers. A frame's time is the span from the swap before it to its own swap: everything the interface's thread
// did in between, the endpoint's work included when it runs there. Before the window opens, the same 16 agents
// run against a windowless endpoint over a database of the same size, in the same process. Prints p50/p99 of the
// frames of each run with the share of a core the interface's thread used, and the create_task latencies with
// and without the window side by side. Goals: a frame p99 under either load of at most 16 ms, as without it, and
// a create_task p99 beside the window of at most 1.5 times the windowless one.
// Usage: mcp-frame-bench [--seconds N] [--tasks N] [--connections N] [--agents N]
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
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
#include "features/mcp/tools/PathwiseMcpServer.h"

namespace {

using namespace vellora;
using bench::findNamed;
using bench::freePort;
using bench::scrollerOf;
using bench::threadCpuMs;

// How far the list moves each frame, in pixels, and how far down it goes before it turns back.
constexpr qreal kScrollStep = 7;
constexpr qreal kScrollRange = 2000;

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

// Agents on threads of their own, each with a keep-alive connection and a session of its own, calling the
// endpoint as fast as it answers until stopped.
class Agents {
 public:
  // One call of agent `index` on its connection; an exception ends that agent as failed.
  using Call = std::function<void(bench::BlockingClient& client, const std::string& session, std::size_t index)>;

  Agents(int port, int count, std::string what, Call call) {
    for (std::size_t index = 0; index < static_cast<std::size_t>(count); ++index) {
      threads_.emplace_back([this, port, what, call, index] {
        try {
          bench::BlockingClient client(port);
          const std::string session = bench::openSession(client);
          while (!stop_) call(client, session, index);
        } catch (const std::exception& error) {
          std::fprintf(stderr, "mcp-frame-bench: %s failed: %s\n", what.c_str(), error.what());
          failed_ = true;
        }
        ++ended_;
      });
    }
  }
  ~Agents() {
    stop_ = true;
    for (auto& thread : threads_) thread.join();
  }

  [[nodiscard]] bool failed() const { return failed_; }
  // Asks the agents to end after their current call; ended() tells when they have.
  void stop() { stop_ = true; }
  [[nodiscard]] bool ended() const { return ended_ == static_cast<int>(threads_.size()); }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<bool> failed_{false};
  std::atomic<int> ended_{0};
  std::vector<std::thread> threads_;
};

// An answer that is not a success.
[[nodiscard]] bool refused(const std::string& answer) {
  return answer.compare(0, 12, "HTTP/1.1 200") != 0 || answer.find("\"isError\":true") != std::string::npos;
}

// Connections calling list_tasks of one project, counting the answers.
class ListLoad {
 public:
  ListLoad(int port, std::int64_t projectId, int connections)
      : body_(bench::toolCall("list_tasks", R"({"project_id":)" + std::to_string(projectId) + "}")),
        agents_(port, connections, "a list_tasks connection",
                [this](bench::BlockingClient& client, const std::string& session, std::size_t) {
                  if (refused(client.exchange(bench::post("/mcp", body_, session))))
                    throw std::runtime_error("refused");
                  ++answered_;
                }) {}

  [[nodiscard]] long long answered() const { return answered_; }
  [[nodiscard]] Agents& agents() { return agents_; }

 private:
  const std::string body_;
  std::atomic<long long> answered_{0};
  // Last: its threads end before what they use goes.
  Agents agents_;
};

// Agents creating tasks in one project; the latency of every call that starts after measure() is kept.
class CreateLoad {
 public:
  CreateLoad(int port, std::int64_t projectId, int agents)
      : body_(bench::toolCall("create_task",
                              R"({"project_id":)" + std::to_string(projectId) + R"(,"title":"Agent's task"})")),
        latencies_(static_cast<std::size_t>(agents)),
        agents_(port, agents, "a create_task agent",
                [this](bench::BlockingClient& client, const std::string& session, std::size_t index) {
                  const bool kept = measuring_;
                  QElapsedTimer call;
                  call.start();
                  if (refused(client.exchange(bench::post("/mcp", body_, session))))
                    throw std::runtime_error("refused");
                  if (kept) latencies_[index].push_back(double(call.nsecsElapsed()) / 1e6);
                }) {}

  // Keeps the latencies of the calls that start from now on.
  void measure() { measuring_ = true; }
  [[nodiscard]] Agents& agents() { return agents_; }
  // The kept latencies of every agent, in milliseconds; read once the agents have ended.
  [[nodiscard]] std::vector<double> latencies() const {
    std::vector<double> all;
    for (const auto& agent : latencies_) all.insert(all.end(), agent.begin(), agent.end());
    return all;
  }

 private:
  const std::string body_;
  std::atomic<bool> measuring_{false};
  // One list per agent, written by its thread alone.
  std::vector<std::vector<double>> latencies_;
  // Last: its threads end before what they use goes.
  Agents agents_;
};

// The q-quantile of `values` (0: the least, 1: the largest).
double quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(q * static_cast<double>(values.size())))];
}

// Runs this thread's event loop for `ms`, or until `done` says so (asked every few milliseconds): an idle loop
// that sleeps, not one that spins and takes a core from the load it measures.
void spin(qint64 ms, const std::function<bool()>& done = {}) {
  QEventLoop loop;
  QElapsedTimer clock;
  clock.start();
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (clock.elapsed() >= ms || (done && done())) loop.quit();
  });
  check.start(5);
  loop.exec();
}

// The create_task latencies of `agents` agents against an endpoint without a window over a database of `tasks`
// tasks, measured for `seconds` after a second of warm-up.
std::vector<double> windowlessCreates(int tasks, int agents, int seconds, bool& failed) {
  bench::TaskDatabase database{QString()};
  const std::int64_t projectId = database.seed(tasks);
  const std::unique_ptr<PathwiseMcpServer> server = database.endpoint(0);
  const int port = server->start().result();
  CreateLoad load(port, projectId, agents);
  spin(1000);
  load.measure();
  spin(qint64(seconds) * 1000, [&] { return load.agents().failed(); });
  load.agents().stop();
  spin(30000, [&] { return load.agents().ended(); });
  server->stop();
  failed = load.agents().failed();
  return load.latencies();
}

struct FrameTimes {
  std::vector<double> ms;
  // The share of a core that the interface's thread used meanwhile.
  double busy = 0;

  [[nodiscard]] double at(double q) const { return quantile(ms, q); }
};

// What the bench does next, one phase after the other on the interface's thread.
enum class Phase {
  waitingForCards,
  warmUp,
  idle,
  loadWarmUp,
  loaded,
  stopping,
  createWarmUp,
  creating,
  createStopping
};

}  // namespace

int main(int argc, char** argv) {
  runner::pinLocalTimeZone();
  // Offscreen unless told otherwise (QT_QPA_PLATFORM=xcb under Xvfb is closer to a desktop without a GPU), drawn
  // by the software renderer: the figures then depend on the CPU alone.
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
  options.addOption({"agents", "Agents calling create_task during the write load.", "count", "16"});
  options.process(application);
  const int seconds = std::max(1, options.value("seconds").toInt());
  const int connections = std::max(1, options.value("connections").toInt());
  const int agents = std::max(1, options.value("agents").toInt());
  const int tasks = options.value("tasks").toInt();

  bool windowlessFailed = false;
  const std::vector<double> windowless = windowlessCreates(tasks, agents, seconds, windowlessFailed);
  if (windowlessFailed) return 1;

  const std::int64_t projectId = seed(tasks);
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
  FrameTimes creating;
  std::unique_ptr<ListLoad> load;
  std::unique_ptr<CreateLoad> creates;
  std::vector<double> besideWindow;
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
    cpuAtStart = threadCpuMs();
  };
  const auto busy = [&] { return (threadCpuMs() - cpuAtStart) / double(clock.elapsed()); };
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
        if (clock.elapsed() > seconds * 1000 || load->agents().failed()) {
          loadedSeconds = double(clock.elapsed()) / 1000;
          loaded.busy = busy();
          answered = load->answered() - answeredAtStart;
          load->agents().stop();
          next(Phase::stopping);
        }
        break;
      case Phase::stopping:
        // The connections end once their calls are answered, which may need this thread: it keeps turning.
        if (load->agents().ended()) {
          status = load->agents().failed() ? 1 : 0;
          load.reset();
          creates = std::make_unique<CreateLoad>(port, projectId, agents);
          next(Phase::createWarmUp);
        }
        break;
      case Phase::createWarmUp:
        if (clock.elapsed() > 1000) {
          creates->measure();
          next(Phase::creating);
        }
        break;
      case Phase::creating:
        creating.ms.push_back(frameMs);
        if (clock.elapsed() > seconds * 1000 || creates->agents().failed()) {
          creating.busy = busy();
          creates->agents().stop();
          next(Phase::createStopping);
        }
        break;
      case Phase::createStopping:
        if (creates->agents().ended()) {
          if (creates->agents().failed()) status = 1;
          besideWindow = creates->latencies();
          creates.reset();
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
  const int boundMs = (3 * seconds + 90) * 1000;
  QTimer::singleShot(boundMs, &application, [&] {
    std::fprintf(stderr, "mcp-frame-bench: no end after %d s (phase %d)\n", boundMs / 1000, int(phase));
    QCoreApplication::exit(1);
  });
  const int exitCode = QGuiApplication::exec();
  if (exitCode != 0) return exitCode;

  std::printf("list page of %s tasks, scrolled every frame, %s renderer on %s\n", qPrintable(options.value("tasks")),
              qgetenv("QT_QUICK_BACKEND").constData(), qPrintable(QGuiApplication::platformName()));
  std::printf("%-20s %8s %9s %9s %9s %10s %14s\n", "load", "frames", "p50 ms", "p99 ms", "max ms", "UI cores",
              "list_tasks/s");
  std::printf("%-20s %8zu %9.2f %9.2f %9.2f %10.2f %14s\n", "none", idle.ms.size(), idle.at(0.5), idle.at(0.99),
              idle.at(1), idle.busy, "-");
  const std::string name = std::to_string(connections) + " x list_tasks";
  std::printf("%-20s %8zu %9.2f %9.2f %9.2f %10.2f %14.0f\n", name.c_str(), loaded.ms.size(), loaded.at(0.5),
              loaded.at(0.99), loaded.at(1), loaded.busy, double(answered) / std::max(loadedSeconds, 1e-9));
  const std::string writers = std::to_string(agents) + " x create_task";
  std::printf("%-20s %8zu %9.2f %9.2f %9.2f %10.2f %14.0f\n", writers.c_str(), creating.ms.size(), creating.at(0.5),
              creating.at(0.99), creating.at(1), creating.busy,
              double(besideWindow.size()) / std::max(double(seconds), 1e-9));
  std::printf("\n%d agents calling create_task in a project of %d tasks, latency in ms\n", agents, tasks);
  std::printf("%-20s %8s %9s %9s %9s %12s\n", "endpoint", "calls", "p50 ms", "p99 ms", "max ms", "calls/s");
  const auto latencyRow = [&](const char* endpoint, const std::vector<double>& ms) {
    std::printf("%-20s %8zu %9.2f %9.2f %9.2f %12.0f\n", endpoint, ms.size(), quantile(ms, 0.5), quantile(ms, 0.99),
                quantile(ms, 1), double(ms.size()) / std::max(double(seconds), 1e-9));
  };
  latencyRow("windowless", windowless);
  latencyRow("beside the window", besideWindow);
  const double ratio = quantile(besideWindow, 0.99) / std::max(quantile(windowless, 0.99), 1e-9);
  const bool listMet = loaded.at(0.99) <= 16.0;
  const bool createFramesMet = creating.at(0.99) <= 16.0;
  const bool createMet = ratio <= 1.5;
  std::printf("goal: frame p99 under list_tasks load <= 16 ms: %s\n", listMet ? "met" : "NOT met");
  std::printf("goal: frame p99 under create_task load <= 16 ms: %s\n", createFramesMet ? "met" : "NOT met");
  std::printf("goal: create_task p99 beside the window <= 1.5 x windowless: x%.2f, %s\n", ratio,
              createMet ? "met" : "NOT met");
  return status;
}
