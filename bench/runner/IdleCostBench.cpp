// What a window left alone costs: daybrook's window with the real application module, on whatever platform and
// renderer the environment picks (idle-cost.sh runs it on a virtual X display without a GPU), goes to each page
// the way a user does (a tap on the rail, a modal opened over the shell and closed with Escape), waits until the
// last input is `--settle` seconds old and then takes the process's CPU time (every thread: the renderer's too)
// and the frames swapped over `--seconds`. It prints one line per page, "<page>: <share> % of a core (<frames>
// frames)"; idle-cost.sh holds them against the goal.
//
// "seed <count>" first fills the database of the XDG data folder with that many tasks in one project and stores
// the preferences of a user past onboarding with that project active; "--onboarding" measures the onboarding
// screen alone, as a first start shows it.
//
// Usage: idle-cost-bench seed <count>
//        idle-cost-bench [--settle S] [--seconds S] [--onboarding]
#include <sys/resource.h>

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMetaObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "EngineWindow.h"
#include "Runner.h"
#include "RunnerRules.h"
#include "WindowItems.h"
#include "core/storage/PreferenceStore.h"
#include "mcp/TaskDatabase.h"

namespace {

using namespace vellora;

constexpr int kStepBoundMs = 30000;

int seed(int count) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (!QDir().mkpath(folder)) return 1;
  bench::TaskDatabase database(QDir(folder).filePath(QStringLiteral("database3.sqlite")));
  const std::int64_t projectId = database.seed(count);
  PreferenceStore preferences(PreferenceStore::defaultFilePath());
  preferences.setValue(QStringLiteral("onboarding_completed"), true);
  preferences.setValue(QStringLiteral("active_project_id"), projectId);
  std::printf("%d tasks in project %lld of %s\n", count, static_cast<long long>(projectId), qPrintable(folder));
  return 0;
}

// Runs the event loop for `ms` without waking for anything of its own (QTest::qWait polls, which would be
// measured).
void rest(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

bool restUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > kStepBoundMs) return false;
    rest(50);
  }
  return true;
}

double processCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// One page as the bench reaches it from the shell and leaves it again.
struct IdlePage {
  QString name;
  std::function<bool()> open;   // false when the page could not be reached
  std::function<void()> close;  // back to the shell, where needed
};

class IdleCost {
 public:
  IdleCost(QQuickWindow& window, QQmlEngine& engine, double settleS, double seconds)
      : window_(window), engine_(engine), settleMs_(int(settleS * 1000)), seconds_(seconds) {
    QObject::connect(&window_, &QQuickWindow::frameSwapped, [this] { ++frames_; });
  }

  [[nodiscard]] QQuickItem* named(const QString& name) const { return bench::findNamed(window_.contentItem(), name); }

  bool tap(const QString& name) {
    QQuickItem* item = nullptr;
    if (!restUntil([&] { return (item = named(name)) != nullptr; })) return false;
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(&window_, Qt::LeftButton, Qt::NoModifier, centre);
    return true;
  }
  void escape() { QTest::keyClick(&window_, Qt::Key_Escape); }

  bool showModal(const QString& route, const QVariantMap& arguments = {}) {
    QObject* navigator = engine_.singletonInstance<QObject*>(qmlTypeId("Vellora", 1, 0, "Navigator"));
    return navigator != nullptr &&
           QMetaObject::invokeMethod(navigator, "showModal", Q_ARG(QString, route), Q_ARG(QVariantMap, arguments));
  }

  // Opens the page, waits, measures and prints its line; returns the share of a core, or -1.
  double measure(const IdlePage& page) {
    if (!page.open()) {
      std::printf("%s: could not be reached\n", qPrintable(page.name));
      return -1;
    }
    // The open's taps were the last input.
    rest(settleMs_);
    frames_ = 0;
    const double cpuBefore = processCpuMs();
    QElapsedTimer clock;
    clock.start();
    rest(int(seconds_ * 1000));
    const double share = (processCpuMs() - cpuBefore) / double(clock.elapsed()) * 100;
    std::printf("%s: %.1f %% of a core (%d frames in %.0f s)\n", qPrintable(page.name), share, frames_, seconds_);
    std::fflush(stdout);
    if (page.close) page.close();
    return share;
  }

 private:
  QQuickWindow& window_;
  QQmlEngine& engine_;
  int settleMs_;
  double seconds_;
  int frames_ = 0;
};

std::vector<IdlePage> shellPages(IdleCost& bench, std::int64_t taskId) {
  const auto rail = [&bench](const QString& id, const QString& shows) {
    return [&bench, id, shows] {
      return bench.tap("rail-" + id) && restUntil([&] { return bench.named(shows) != nullptr; });
    };
  };
  const auto modal = [&bench](const QString& route, const QVariantMap& arguments = {}) {
    return [&bench, route, arguments] { return bench.showModal(route, arguments); };
  };
  const auto escape = [&bench] {
    bench.escape();
    rest(800);
  };
  return {
      {"calendar", rail("home", "dayTodoChip"), {}},
      {"list", rail("todo", "todoTile"), {}},
      {"editor over the list",
       [&bench, taskId] {
         return bench.showModal("/todos/" + QString::number(taskId)) &&
                restUntil([&] { return bench.named("todoUpdateScreen") != nullptr; });
       },
       escape},
      {"kanban", rail("kanban", "kanbanCard"), {}},
      {"timeline", rail("timeline", "timelineScreen"), {}},
      {"goals", rail("goals", "goalsScreen"), {}},
      {"graph", rail("graph", "graphView"), {}},
      {"chats", rail("chat", "aiChatsScreen"), {}},
      {"settings", rail("settings", "settingsScreen"), {}},
      {"settings: statuses", modal("/settings/statuses"), escape},
      {"settings: views", modal("/settings/views"), escape},
      {"settings: language", modal("/settings/language"), escape},
      {"settings: assistant", modal("/settings/ai"), escape},
      {"settings: MCP", modal("/settings/mcp"), escape},
      {"heat map", modal("/statistics"), escape},
  };
}

}  // namespace

int main(int argc, char** argv) {
  runner::pinLocalTimeZone();
  QCoreApplication::setOrganizationName("com.orvane");
  QCoreApplication::setApplicationName("Vellora");
  QCoreApplication::setApplicationVersion(VELLORA_VERSION);
  QGuiApplication application(argc, argv);
  if (argc > 2 && std::strcmp(argv[1], "seed") == 0) return seed(std::atoi(argv[2]));
  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addOptions({{"settle", "Seconds from the last input to the measure.", "seconds", "10"},
                     {"seconds", "Seconds measured on each page.", "seconds", "10"},
                     {"onboarding", "Measures the onboarding screen of a first start alone."}});
  parser.process(application);
  const bool onboarding = parser.isSet("onboarding");
  PreferenceStore preferences(PreferenceStore::defaultFilePath());
  preferences.setValue(QStringLiteral("onboarding_completed"), !onboarding);
  preferences.remove(QStringLiteral("active_todo_views"));  // the default views, calendar first

  runner::EngineWindow window(runner::EngineProject{VELLORA_APP_MODULE, {}});
  if (!window.create(runner::kWindowTitle, runner::kWindowOrigin, runner::kWindowSize)) {
    std::fprintf(stderr, "%s\n", qPrintable(window.error()));
    return 1;
  }
  // A desktop's window manager makes a new window the active one; a bare virtual display has none to do it.
  QObject::connect(&window, &runner::EngineWindow::shownOnFirstFrame, &window, [&window] { window.requestActivate(); });
  IdleCost bench(window, *window.engine(), parser.value("settle").toDouble(), parser.value("seconds").toDouble());
  int result = 0;
  QTimer::singleShot(0, [&] {
    std::vector<double> shares;
    if (onboarding) {
      shares.push_back(bench.measure(
          {"onboarding", [&] { return restUntil([&] { return bench.named("mainButton") != nullptr; }); }, {}}));
    } else if (!restUntil([&] { return bench.named("homeShell") != nullptr && bench.named("rail-home"); })) {
      std::printf("the home shell never showed\n");
    } else {
      // Every task view on, as a user does in the views modal.
      QObject* model = bench.named("homeShell")->property("model").value<QObject*>();
      model->setProperty("enabledViews",
                         QStringList{"calendar", "list", "kanban", "graph", "goals", "timeline", "chat"});
      rest(500);
      for (const IdlePage& page : shellPages(bench, 1)) shares.push_back(bench.measure(page));
    }
    std::printf("# the window was %s\n", window.isActive() ? "active" : "not active");
    result = std::all_of(shares.begin(), shares.end(), [](double share) { return share >= 0; }) ? 0 : 1;
    QCoreApplication::exit(result);
  });
  QGuiApplication::exec();
  return result;
}
