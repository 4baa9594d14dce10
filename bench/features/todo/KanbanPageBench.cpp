// The kanban page against the list page over the same tasks, all of them in the first status (one long column):
// daybrook's window with the real application module, rendered offscreen. It starts on the chat page, taps the
// page's rail entry and prints the time from the tap to the first frame that shows a card, the resident memory
// then, and the frame times (p50/p95/p99) while the page scrolls down 13 px on every frame.
// Usage: kanban-page-bench --page kanban|list [--tasks N] [--frames N] [--module PATH]
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchRunner.h"
#include "EngineWindow.h"
#include "Runner.h"
#include "RunnerRules.h"
#include "TaskDatabase.h"
#include "WindowItems.h"
#include "core/storage/PreferenceStore.h"

namespace {

using namespace vellora;
using bench::findNamed;
using bench::scrollerOf;

// The default 300 frames make 299 steps, since the last sample quits before moving: 299 * 13 =
// 3887 px. The column has to be longer than that for fresh cards to keep coming into view.
constexpr qreal kScrollStep = 13;

// `count` tasks in the first status of a project of their own, which is active; the chat page comes first.
void seed(int count) {
  // The path follows from XDG_DATA_HOME and the organization and application names, so main has to
  // set all three before it calls this.
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir().mkpath(folder);
  bench::TaskDatabase database(QDir(folder).filePath(QStringLiteral("database3.sqlite")));
  const std::int64_t projectId = database.seedColumn(QStringLiteral("Board"), count);
  PreferenceStore preferences(PreferenceStore::defaultFilePath());
  preferences.setValue(QStringLiteral("onboarding_completed"), true);
  preferences.setValue(QStringLiteral("active_project_id"), projectId);
  preferences.setValue(QStringLiteral("active_todo_views"), QStringLiteral("chat,list,kanban"));
}

// The kernel gives the figure in kB: "VmRSS:  204800 kB" yields 204800 / 1024 = 200. Where the
// file or the line is absent the result is 0.
double residentMegabytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
  return 0;
}

// The sample at index floor(q * n), without interpolation: of 300 samples p50 is index 150 of the
// sorted copy. With 10 samples p95 and p99 both land on index 9, the slowest frame. Taking the
// vector by value leaves the caller's samples in the order they were measured.
double at(std::vector<double> ms, double q) {
  if (ms.empty()) return 0;
  std::sort(ms.begin(), ms.end());
  return ms[std::min(ms.size() - 1, std::size_t(q * double(ms.size())))];
}

// sendEvent delivers both events before this returns, so the tap's handlers run within the time
// measured from the tap. The release reports no button as still held, as a real one does. `item`
// must not be null.
void click(QQuickWindow& window, QQuickItem* item) {
  const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, centre, centre, window.mapToGlobal(centre), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
  }
}

// The phases only move forward, by at most one per swapped frame. The timeout message prints them
// as numbers, 0 for waitingForShell to 4 for scrolling.
enum class Phase { waitingForShell, settling, opening, warmUp, scrolling };

}  // namespace

int main(int argc, char** argv) {
  runner::pinLocalTimeZone();
  // The final 0 keeps a value already in the environment, so a caller can choose another platform
  // or backend. Both must be set before QGuiApplication is constructed.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QT_QUICK_BACKEND", "software", 0);
  QTemporaryDir home;
  // These do overwrite the environment, so the seeded database and preferences land in the
  // temporary folder and not among the user's own.
  for (const char* folder : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
    setenv(folder, QDir(home.path()).filePath(QString::fromLatin1(folder)).toLocal8Bit().constData(), 1);
  }
  QCoreApplication::setOrganizationName("com.orvane");
  QCoreApplication::setApplicationName("Vellora");
  QCoreApplication::setApplicationVersion(VELLORA_VERSION);
  QGuiApplication application(argc, argv);
  QCommandLineParser options;
  options.addHelpOption();
  options.addOption({"page", "kanban or list.", "page", "kanban"});
  options.addOption({"tasks", "Tasks in the one column.", "count", "10000"});
  options.addOption({"frames", "Frames measured while scrolling.", "count", "300"});
  options.addOption({"module", "The application module to run.", "path", VELLORA_APP_MODULE});
  options.process(application);
  const QString page = options.value("page");
  // Text that is no number converts to 0 and so becomes 10 frames.
  const int frames = std::max(10, options.value("frames").toInt());
  const QString card = page == "list" ? QStringLiteral("todoTile") : QStringLiteral("kanbanCard");
  const QString rail = page == "list" ? QStringLiteral("rail-todo") : QStringLiteral("rail-kanban");

  seed(options.value("tasks").toInt());
  qputenv("VELLORA_MCP_PORT", QByteArray::number(bench::freePort()));
  runner::EngineWindow window(runner::EngineProject{options.value("module"), {}});
  if (!window.create(runner::kWindowTitle, runner::kWindowOrigin, runner::kWindowSize)) {
    std::fprintf(stderr, "%s\n", qPrintable(window.error()));
    return 1;
  }

  Phase phase = Phase::waitingForShell;
  QElapsedTimer clock;
  QElapsedTimer sinceSwap;
  double openMs = 0;
  double rss = 0;
  std::vector<double> frameMs;
  QQuickItem* scroller = nullptr;
  // One step per swapped frame. With the application as context object the lambda runs on its
  // thread, even when a render thread emits the signal, so it may touch items and send events.
  QObject::connect(&window, &QQuickWindow::frameSwapped, &application, [&] {
    const double sinceLast = sinceSwap.isValid() ? double(sinceSwap.nsecsElapsed()) / 1e6 : 0;
    sinceSwap.restart();
    switch (phase) {
      case Phase::waitingForShell:
        if (findNamed(window.contentItem(), rail) == nullptr) break;
        phase = Phase::settling;
        clock.restart();
        break;
      case Phase::settling:
        // The pause keeps start-up work out of the opening time; the clock restarts right before
        // the tap.
        if (clock.elapsed() < 1500) break;
        phase = Phase::opening;
        clock.restart();
        click(window, findNamed(window.contentItem(), rail));
        break;
      case Phase::opening: {
        QQuickItem* shown = findNamed(window.contentItem(), card);
        if (shown == nullptr) break;
        openMs = double(clock.nsecsElapsed()) / 1e6;
        rss = residentMegabytes();
        // The list's scroller is looked up from the card just found, the board's by its name.
        scroller = page == "list" ? scrollerOf(shown) : findNamed(window.contentItem(), "kanbanPage");
        phase = Phase::warmUp;
        clock.restart();
        break;
      }
      case Phase::warmUp:
        if (clock.elapsed() > 1000) phase = Phase::scrolling;
        break;
      case Phase::scrolling:
        // The interval since the previous swap, so it covers the scroll step made after that one.
        // The first sample follows no step.
        frameMs.push_back(sinceLast);
        if (int(frameMs.size()) >= frames) {
          QCoreApplication::quit();
          return;
        }
        scroller->setProperty("contentY", scroller->property("contentY").toReal() + kScrollStep);
        break;
    }
    // Requests the next frame even when nothing changed; without it a still scene would swap no
    // more and the phases would stop.
    window.update();
  });
  // A rail entry or card that never appears would otherwise keep the loop running for ever.
  QTimer::singleShot(600000, &application, [&] {
    std::fprintf(stderr, "kanban-page-bench: no end after 600 s (phase %d)\n", int(phase));
    QCoreApplication::exit(1);
  });
  const int exitCode = QGuiApplication::exec();
  if (exitCode != 0) return exitCode;
  std::printf("%s tasks=%s: open %.1f ms, frame p50 %.2f ms, p95 %.2f ms, p99 %.2f ms, rss %.1f MB\n", qPrintable(page),
              qPrintable(options.value("tasks")), openMs, at(frameMs, 0.5), at(frameMs, 0.95), at(frameMs, 0.99), rss);
  // _Exit does not flush stdio, so a result still buffered for a pipe would be lost.
  std::fflush(stdout);
  // The window's teardown is not measured.
  std::_Exit(0);
}
