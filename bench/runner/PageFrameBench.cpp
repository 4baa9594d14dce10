// Every task view of the home shell at scale, beside the list page over the same tasks: daybrook's window with
// the real application module, rendered offscreen by the software renderer, one fresh process per page and run
// over private XDG folders seeded before timing. For each page it prints the time from the tap on its rail item
// to the first frame that shows its data (a card, a day chip, a bar, a metro station, a graph node), the frame
// times while the page moves on every frame for a few seconds (the list, the kanban column and the calendar's
// day list scroll; the timeline and the graph pan with a trackpad's sideways scroll, then the timeline zooms a
// wheel notch in and out in turn, and sweeps one notch a frame from its widest zoom to its narrowest and back (its
// slowest step against the sweep's median step); the goal's metro map scrolls sideways), the resident memory (VmRSS) a
// second after the open, and the cost of one agent update_task on the module's own MCP endpoint over loopback, the
// median of a few renames of a task the page shows: the interface thread's CPU time in event deliveries (its
// application object times each outermost one, the probe's own checks left out) from the request until that
// thread has been quiet for 150 ms after the answer (at most 1.5 s), less what the page costs it meanwhile when
// nothing happens, taken just before; the voice button's breath (after the taps) is paused for it, so that the frames
// counted are the change's, and the graph's forces too (its pause button). A page that still draws on its own is
// charged only the update's work besides its frames, and its line says so. Figures are medians over the runs;
// every other page is printed as ratios to the list page of the same database and runs, one line each, then
// (lines starting with "#") each run's open, the longest frame during the open (how long the window froze), the
// frame percentiles, how many updates were on screen as text when their figure was taken, and whether each view
// met its goals.
//
// The tasks: N in one project, all in its first status (one kanban column), their starts spread evenly over 90
// days from today (the timeline at its widest zoom, 90 days, shows them all); the first min(N, G) are related
// in one chain, the project's one goal, which the goals page shows (G is --goal-tasks, 500 unless told). The
// graph gets a database of its own where all N tasks are related in chains of 10, and a list page of its own over
// it as its reference.
//
// Usage: page-frame-bench [--page list|calendar|kanban|timeline|goals|graph|all] [--tasks N] [--goal-tasks G]
//                         [--runs R] [--seconds S] [--timeout S] [--updates U] [--settle MS] [--keep]
#include <sys/prctl.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "EngineWindow.h"
#include "PageProbe.h"
#include "Runner.h"
#include "RunnerRules.h"
#include "WindowItems.h"
#include "core/storage/PreferenceStore.h"
#include "mcp/TaskDatabase.h"

namespace {

using namespace vellora;
using bench::PageCase;

constexpr int kTasksInGoal = 500;
constexpr int kGraphChain = 10;
// Start-up and the second before the tap, before the open is timed.
constexpr int kStartBoundMs = 60000;
// The goals of a task view beside the list page over the same tasks (the graph's are GraphBench's).
constexpr double kOpenGoal = 1.5;     // × the list's open
constexpr double kFrameGoal = 1.2;    // × the list's frame p95
constexpr double kMemoryGoalMb = 30;  // over the list's
constexpr double kUpdateGoalMs = 2;   // of the interface thread

// The graph's frame p95 while its layout moves, × its own list page's (its step and paint: GraphBench).
constexpr double kGraphFrameGoal = 3;
// A goal of thousands of tasks: an agent's update costs the goals page at most this × the list page's.
constexpr double kGoalUpdateGoal = 2;
// The timeline's slowest zoom step of a sweep over every notch, against the sweep's median step.
constexpr double kSweepGoal = 3;
// After its window has closed, a probe gets this long to end.
constexpr int kEndBoundMs = 10000;

void setupApplication() {
  QCoreApplication::setOrganizationName("com.orvane");
  QCoreApplication::setApplicationName("Vellora");
  QCoreApplication::setApplicationVersion(VELLORA_VERSION);
}

// ---- One page in a window (the process the bench starts for each page and run) ----

struct ProbeArguments {
  QString database;
  bench::ProbeOptions options;
};

// Puts the seeded database where the application reads it and stores the preferences of a user past onboarding
// with the project active, the chat page as the only task view (the shell starts there) and the timeline at its
// widest zoom.
bool prepareHome(const ProbeArguments& arguments) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir().mkpath(folder);
  const QString target = QDir(folder).filePath(QStringLiteral("database3.sqlite"));
  QFile::remove(target);
  if (!QFile::copy(arguments.database, target)) return false;
  QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
  PreferenceStore preferences(PreferenceStore::defaultFilePath());
  preferences.setValue(QStringLiteral("onboarding_completed"), true);
  preferences.setValue(QStringLiteral("active_project_id"), arguments.options.projectId);
  preferences.setValue(QStringLiteral("active_todo_views"), QStringLiteral("chat"));
  preferences.setValue(QStringLiteral("timeline_zoom"), QStringLiteral("90.0"));
  return true;
}

int runProbe(int argc, char** argv) {
  // A probe ends with the bench that started it, however that ends.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  setupApplication();
  bench::ProbeApplication application(argc, argv);
  QCommandLineParser parser;
  parser.addOptions({{"probe", "The page to measure in this process.", "page"},
                     {"database", "The seeded database to copy.", "file"},
                     {"project", "The active project's id.", "id"},
                     {"task", "The task the agent renames.", "id"},
                     {"seconds", "Seconds of frames per motion.", "seconds"},
                     {"timeout", "Seconds the page may take to show its data.", "seconds"},
                     {"updates", "Agent updates measured.", "count"},
                     {"settle", "Milliseconds of the waits around the measures.", "ms"}});
  parser.process(application);
  ProbeArguments arguments;
  arguments.database = parser.value("database");
  bench::ProbeOptions& options = arguments.options;
  options.page = bench::pageCase(parser.value("probe"));
  options.projectId = parser.value("project").toLongLong();
  options.taskId = parser.value("task").toLongLong();
  options.seconds = std::max(0.1, parser.value("seconds").toDouble());
  options.openTimeoutMs = std::max(1, parser.value("timeout").toInt()) * 1000;
  options.updates = std::max(1, parser.value("updates").toInt());
  options.settleMs = std::max(10, parser.value("settle").toInt());
  if (options.page == nullptr) {
    std::printf("error no page %s\n", qPrintable(parser.value("probe")));
    return 2;
  }
  if (!prepareHome(arguments)) {
    std::printf("error the database %s could not be copied\n", qPrintable(arguments.database));
    return 2;
  }
  options.mcpPort = bench::freePort();
  qputenv("VELLORA_MCP_PORT", QByteArray::number(options.mcpPort));
  runner::EngineWindow window(runner::EngineProject{VELLORA_APP_MODULE, {}});
  if (!window.create(runner::kWindowTitle, runner::kWindowOrigin, runner::kWindowSize)) {
    std::printf("error %s\n", qPrintable(window.error()));
    return 1;
  }
  bench::PageProbe probe(window, application.cpu(), options);
  application.leaveOut(probe.pollTimer());
  probe.start();
  return QGuiApplication::exec();
}

// ---- The bench: seeding, one probe per page and run, medians and ratios ----

// What one probe reported; a figure it did not reach stays empty.
struct ProbeResult {
  std::optional<double> openMs, stallMs, rssMb, p50, p95, p99, zoomP95, updateMs;
  // The zoom sweep's median and slowest step, and their ratio in this run.
  std::optional<double> sweepMedian, sweepSlowest, sweepRatio;
  // The page drew on its own during the updates: their figure leaves its frames out.
  bool updateBesidesFrames = false;
  // Of the updates, how many showed their new title as text by the end of their figure.
  int shown = 0, updates = 0;
  QString error;
  QString note;
};

// A database shape and the pages measured over it (the list page first).
struct Seeded {
  QString label = {};  // "" for the main database, else a word after the list page's name
  bench::TaskShape shape = {};
  std::vector<const PageCase*> pages = {};
  QString file = {};
  std::int64_t projectId = 0;
  std::int64_t taskId = 0;
  std::map<QString, std::vector<ProbeResult>> results = {};
};

struct BenchOptions {
  int tasks = 10000;
  int goalTasks = kTasksInGoal;
  int runs = 5;
  double seconds = 3;
  int timeoutS = 60;
  int updates = 5;
  int settleMs = 1000;
};

void seed(Seeded& database, const QString& folder, int tasks) {
  QTemporaryDir scratch;
  bench::TaskDatabase seeded(QDir(scratch.path()).filePath(QStringLiteral("database3.sqlite")));
  database.projectId = seeded.seed(tasks, database.shape);
  database.taskId = seeded.firstTaskId(database.projectId);
  database.file = QDir(folder).filePath(
      QStringLiteral("seeded-%1.sqlite").arg(database.label.isEmpty() ? QStringLiteral("main") : database.label));
  seeded.copyTo(database.file);
}

std::optional<double> number(const QList<QByteArray>& words, int at) {
  bool ok = false;
  const double value = words.value(at).toDouble(&ok);
  return ok ? std::optional(value) : std::nullopt;
}

void readLine(const QByteArray& line, ProbeResult& result, bool& tapped, bool& done) {
  const QList<QByteArray> words = line.trimmed().split(' ');
  const QByteArray key = words.value(0);
  if (key == "tap") {
    tapped = true;
  } else if (key == "open") {
    result.openMs = number(words, 1);
  } else if (key == "stall") {
    result.stallMs = number(words, 1);
  } else if (key == "rss") {
    result.rssMb = number(words, 1);
  } else if (key == "frames") {
    result.p50 = number(words, 1);
    result.p95 = number(words, 2);
    result.p99 = number(words, 3);
  } else if (key == "zoom") {
    result.zoomP95 = number(words, 2);
  } else if (key == "sweep") {
    result.sweepMedian = number(words, 1);
    result.sweepSlowest = number(words, 2);
    if (result.sweepMedian && result.sweepSlowest && *result.sweepMedian > 0)
      result.sweepRatio = *result.sweepSlowest / *result.sweepMedian;
  } else if (key == "update") {
    result.updateMs = number(words, 1);
    result.updateBesidesFrames = words.value(2) == "own";
  } else if (key == "shown") {
    result.shown = words.value(1).toInt();
    result.updates = words.value(2).toInt();
  } else if (key == "error") {
    result.error = QString::fromUtf8(line.trimmed().mid(6));
  } else if (key == "done") {
    done = true;
  }
}

// Runs one probe in a process of its own over a fresh copy of the database, and reads its figures as they come,
// so that a window that freezes still leaves the figures it reached and is ended at its bound.
ProbeResult probe(const Seeded& database, const PageCase& page, const BenchOptions& options, const QString& home) {
  QDir().mkpath(home);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* folder : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
    environment.insert(folder, QDir(home).filePath(QString::fromLatin1(folder)));
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setStandardErrorFile(QDir(home).filePath(QStringLiteral("log.txt")));
  process.start(QCoreApplication::applicationFilePath(),
                {"--probe", page.name, "--database", database.file, "--project", QString::number(database.projectId),
                 "--task", QString::number(database.taskId), "--seconds", QString::number(options.seconds), "--timeout",
                 QString::number(options.timeoutS), "--updates", QString::number(options.updates), "--settle",
                 QString::number(options.settleMs)});
  ProbeResult result;
  bool tapped = false;
  bool done = false;
  QElapsedTimer clock;
  clock.start();
  QElapsedTimer sinceTap;
  const qint64 measureBoundMs = 60000 + qint64(options.seconds * 4000) + qint64(options.updates) * 5000;
  while (process.state() != QProcess::NotRunning || process.canReadLine()) {
    process.waitForReadyRead(50);
    while (process.canReadLine()) {
      const bool wasTapped = tapped;
      readLine(process.readLine(), result, tapped, done);
      if (tapped && !wasTapped) sinceTap.start();
    }
    if (done || !result.error.isEmpty()) break;
    if (process.state() == QProcess::NotRunning) continue;
    const bool opened = result.openMs.has_value();
    if (!tapped && clock.elapsed() > kStartBoundMs) {
      result.error = QStringLiteral("the window did not start within %1 s").arg(kStartBoundMs / 1000);
    } else if (tapped && !opened && sinceTap.elapsed() > qint64(options.timeoutS) * 1000 + 2000) {
      result.error = QStringLiteral("did not show its data within %1 s").arg(options.timeoutS);
    } else if (opened && sinceTap.elapsed() > qint64(options.timeoutS) * 1000 + measureBoundMs) {
      result.error = QStringLiteral("stopped answering after its open");
    } else {
      continue;
    }
    process.kill();
    process.waitForFinished();
    return result;
  }
  if (!process.waitForFinished(kEndBoundMs)) {
    result.note = QStringLiteral("did not end within %1 s after its window closed").arg(kEndBoundMs / 1000);
    process.kill();
    process.waitForFinished();
  } else if (!done && result.error.isEmpty()) {
    result.error = QStringLiteral("ended early (exit code %1); its log: %2")
                       .arg(process.exitCode())
                       .arg(QDir(home).filePath(QStringLiteral("log.txt")));
  }
  return result;
}

// The median of what the runs reached.
std::optional<double> median(const std::vector<ProbeResult>& runs, std::optional<double> ProbeResult::*figure) {
  std::vector<double> values;
  for (const ProbeResult& run : runs)
    if (run.*figure) values.push_back(*(run.*figure));
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString ratio(std::optional<double> value, std::optional<double> reference) {
  if (!value || !reference || *reference <= 0) return QStringLiteral("(no list figure)");
  return QStringLiteral("(%1x list)").arg(*value / *reference, 0, 'f', 2);
}

QString figure(std::optional<double> value, int decimals) {
  return value ? QString::number(*value, 'f', decimals) : QStringLiteral("-");
}

void printDatabase(const Seeded& database, int tasks) {
  const std::vector<ProbeResult>& list = database.results.at(QStringLiteral("list"));
  const auto listOpen = median(list, &ProbeResult::openMs);
  const auto listP95 = median(list, &ProbeResult::p95);
  const auto listRss = median(list, &ProbeResult::rssMb);
  for (const PageCase* page : database.pages) {
    const std::vector<ProbeResult>& runs = database.results.at(page->name);
    QString name = page->name;
    if (page->name == QLatin1String("list") && !database.label.isEmpty()) name += '-' + database.label;
    QString line = QStringLiteral("%1 tasks=%2: ").arg(name).arg(tasks);
    const auto open = median(runs, &ProbeResult::openMs);
    if (!open) {
      const auto failed =
          std::find_if(runs.begin(), runs.end(), [](const ProbeResult& r) { return !r.error.isEmpty(); });
      std::printf("%s%s\n", qPrintable(line), qPrintable(failed != runs.end() ? failed->error : "no figures"));
      continue;
    }
    const auto p95 = median(runs, &ProbeResult::p95);
    const auto rss = median(runs, &ProbeResult::rssMb);
    const auto update = median(runs, &ProbeResult::updateMs);
    if (page->name == QLatin1String("list")) {
      line += QStringLiteral("open %1 ms, frame p95 %2 ms, rss %3 MB, update %4 ms")
                  .arg(figure(open, 1), figure(p95, 1), figure(rss, 1), figure(update, 2));
    } else {
      const QString rssOver =
          rss && listRss ? QString::asprintf("%+.1f MB over list", *rss - *listRss) : QStringLiteral("- MB over list");
      line += QStringLiteral("open %1 ms %2, frame p95 %3 ms %4, rss %5, update %6 ms")
                  .arg(figure(open, 1), ratio(open, listOpen), figure(p95, 1), ratio(p95, listP95), rssOver,
                       figure(update, 2));
    }
    if (std::any_of(runs.begin(), runs.end(), [](const ProbeResult& r) { return r.updateBesidesFrames; }))
      line += QStringLiteral(" (besides the frames it draws on its own)");
    if (page->zoomSteps)
      line +=
          QStringLiteral(", zoom step p95 %1 ms, sweep: slowest step %2 ms (%3x its median step %4 ms)")
              .arg(figure(median(runs, &ProbeResult::zoomP95), 1), figure(median(runs, &ProbeResult::sweepSlowest), 1),
                   figure(median(runs, &ProbeResult::sweepRatio), 2),
                   figure(median(runs, &ProbeResult::sweepMedian), 1));
    std::printf("%s\n", qPrintable(line));
  }
}

// The figures behind the medians, after the summary lines: every run's open and the frame percentiles.
void printDetails(const Seeded& database) {
  for (const PageCase* page : database.pages) {
    const std::vector<ProbeResult>& runs = database.results.at(page->name);
    QStringList opens;
    for (const ProbeResult& run : runs) opens << (run.openMs ? figure(run.openMs, 1) : QStringLiteral("x"));
    std::printf("# %s%s: opens %s ms, the longest frame of the open %s ms; frames p50/p95/p99 %s/%s/%s ms",
                qPrintable(page->name), qPrintable(database.label.isEmpty() ? QString() : " (" + database.label + ")"),
                qPrintable(opens.join(' ')), qPrintable(figure(median(runs, &ProbeResult::stallMs), 1)),
                qPrintable(figure(median(runs, &ProbeResult::p50), 1)),
                qPrintable(figure(median(runs, &ProbeResult::p95), 1)),
                qPrintable(figure(median(runs, &ProbeResult::p99), 1)));
    int shown = 0, updates = 0;
    for (const ProbeResult& run : runs) shown += run.shown, updates += run.updates;
    std::printf("; the new title on screen after %d of %d updates", shown, updates);
    for (const ProbeResult& run : runs) {
      if (!run.error.isEmpty()) std::printf("; %s", qPrintable(run.error));
      if (!run.note.isEmpty()) std::printf("; %s", qPrintable(run.note));
    }
    std::printf("\n");
  }
}

// Whether each view met its goals, one line per view after the details.
void printGoals(const Seeded& database, int goalTasks) {
  const std::vector<ProbeResult>& list = database.results.at(QStringLiteral("list"));
  const auto verdict = [](std::optional<double> value, std::optional<double> bound) {
    if (!value || !bound) return "NOT met (no figure)";
    return *value <= *bound ? "met" : "NOT met";
  };
  const auto times = [](std::optional<double> value, double factor) {
    return value ? std::optional(*value * factor) : std::nullopt;
  };
  for (const PageCase* page : database.pages) {
    if (page->name == QLatin1String("list")) continue;
    const std::vector<ProbeResult>& runs = database.results.at(page->name);
    if (page->name == QLatin1String("graph")) {
      std::printf("# goals of graph: frame p95 <= %.1fx list %s\n", kGraphFrameGoal,
                  verdict(median(runs, &ProbeResult::p95), times(median(list, &ProbeResult::p95), kGraphFrameGoal)));
      continue;
    }
    const auto listRss = median(list, &ProbeResult::rssMb);
    std::printf(
        "# goals of %s: open <= %.1fx list %s, frame p95 <= %.1fx list %s, rss <= list + %.0f MB %s, "
        "update <= %.0f ms %s\n",
        qPrintable(page->name), kOpenGoal,
        verdict(median(runs, &ProbeResult::openMs), times(median(list, &ProbeResult::openMs), kOpenGoal)), kFrameGoal,
        verdict(median(runs, &ProbeResult::p95), times(median(list, &ProbeResult::p95), kFrameGoal)), kMemoryGoalMb,
        verdict(median(runs, &ProbeResult::rssMb), listRss ? std::optional(*listRss + kMemoryGoalMb) : std::nullopt),
        kUpdateGoalMs, verdict(median(runs, &ProbeResult::updateMs), kUpdateGoalMs));
    if (page->name == QLatin1String("goals"))
      std::printf(
          "# goals of goals (a goal of %d tasks): update <= %.0fx list %s\n", goalTasks, kGoalUpdateGoal,
          verdict(median(runs, &ProbeResult::updateMs), times(median(list, &ProbeResult::updateMs), kGoalUpdateGoal)));
    if (page->zoomSteps) {
      QStringList ratios;
      for (const ProbeResult& run : runs) ratios << figure(run.sweepRatio, 2);
      std::printf("# goal of %s's zoom sweep: slowest step <= %.0fx the median step %s (the runs: %s)\n",
                  qPrintable(page->name), kSweepGoal, verdict(median(runs, &ProbeResult::sweepRatio), kSweepGoal),
                  qPrintable(ratios.join(' ')));
    }
  }
}

int runBench(int argc, char** argv) {
  setupApplication();
  QCoreApplication application(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Opens each task view from the rail of daybrook's window over many tasks and prints its figures beside "
      "the list page's.");
  parser.addHelpOption();
  parser.addOptions(
      {{"page", "list, calendar, kanban, timeline, goals, graph or all.", "page", "all"},
       {"tasks", "Tasks in the project.", "count", "10000"},
       {"goal-tasks", "Tasks in the project's one goal (at most the project's).", "count",
        QString::number(kTasksInGoal)},
       {"runs", "Runs of every page; the figures are medians.", "count", "5"},
       {"seconds", "Seconds of frames per motion.", "seconds", "3"},
       {"timeout", "Seconds a page may take to show its data.", "seconds", "60"},
       {"updates", "Agent updates per run.", "count", "5"},
       {"settle", "Milliseconds of the waits around the measures (shorter: less sound figures).", "ms", "1000"},
       {"keep", "Keeps the probes' folders (databases, logs) and prints where they are."}});
  parser.process(application);
  BenchOptions options{.tasks = std::max(1, parser.value("tasks").toInt()),
                       .goalTasks = std::max(2, parser.value("goal-tasks").toInt()),
                       .runs = std::max(1, parser.value("runs").toInt()),
                       .seconds = std::max(0.1, parser.value("seconds").toDouble()),
                       .timeoutS = std::max(1, parser.value("timeout").toInt()),
                       .updates = std::max(1, parser.value("updates").toInt()),
                       .settleMs = std::max(10, parser.value("settle").toInt())};
  const QString chosen = parser.value("page");
  if (chosen != QLatin1String("all") && bench::pageCase(chosen) == nullptr) {
    std::fprintf(stderr, "page-frame-bench: no page %s (list, calendar, kanban, timeline, goals, graph, all)\n",
                 qPrintable(chosen));
    return 2;
  }
  const std::chrono::hours ninetyDays(24 * 90);
  Seeded related{.shape = {.oneStatus = true,
                           .spread = ninetyDays,
                           .chainLength = options.goalTasks,
                           .chained = std::min(options.tasks, options.goalTasks)}};
  Seeded chains{
      .label = QStringLiteral("chains"),
      .shape = {.oneStatus = true, .spread = ninetyDays, .chainLength = kGraphChain, .chained = options.tasks}};
  const PageCase* list = bench::pageCase(QStringLiteral("list"));
  related.pages.push_back(list);
  for (const PageCase& page : bench::pageCases()) {
    if (page.name == QLatin1String("list") || (chosen != QLatin1String("all") && chosen != page.name)) continue;
    (page.name == QLatin1String("graph") ? chains : related).pages.push_back(&page);
  }
  // The main database stands alone for the list page, and for the graph only when all pages are measured.
  std::vector<Seeded*> databases;
  if (related.pages.size() > 1 || chosen == QLatin1String("list") || chosen == QLatin1String("all"))
    databases.push_back(&related);
  if (!chains.pages.empty()) {
    chains.pages.insert(chains.pages.begin(), list);
    databases.push_back(&chains);
  }

  QTemporaryDir home;
  if (parser.isSet("keep")) {
    home.setAutoRemove(false);
    std::fprintf(stderr, "page-frame-bench: the probes' folders are kept in %s\n", qPrintable(home.path()));
  }
  for (Seeded* database : databases) seed(*database, home.path(), options.tasks);
  std::fprintf(stderr, "page-frame-bench: %d tasks seeded; %d runs of %s\n", options.tasks, options.runs,
               qPrintable(chosen));
  // Runs alternate between the pages, so that a change in the machine's load reaches all of them alike. A page
  // that once did not show its data is not tried again.
  std::map<QString, bool> gaveUp;
  for (int run = 1; run <= options.runs; ++run) {
    for (Seeded* database : databases) {
      for (const PageCase* page : database->pages) {
        const QString key = page->name + database->label;
        if (gaveUp[key]) continue;
        const QString folder = QDir(home.path()).filePath(QStringLiteral("run%1-%2").arg(run).arg(key));
        ProbeResult result = probe(*database, *page, options, folder);
        std::fprintf(stderr, "page-frame-bench: run %d %s: open %s ms, p95 %s ms, rss %s MB, update %s ms%s%s\n", run,
                     qPrintable(key), qPrintable(figure(result.openMs, 1)), qPrintable(figure(result.p95, 1)),
                     qPrintable(figure(result.rssMb, 1)), qPrintable(figure(result.updateMs, 2)),
                     qPrintable(result.error.isEmpty() ? QString() : "; " + result.error),
                     qPrintable(result.note.isEmpty() ? QString() : "; " + result.note));
        if (!result.openMs) gaveUp[key] = true;
        database->results[page->name].push_back(std::move(result));
      }
    }
  }
  std::printf("%s offscreen, medians of %d runs\n", qgetenv("QT_QUICK_BACKEND").constData(), options.runs);
  for (Seeded* database : databases) printDatabase(*database, options.tasks);
  for (Seeded* database : databases) printDetails(*database);
  for (Seeded* database : databases) printGoals(*database, options.goalTasks);
  bool failed = false;
  for (Seeded* database : databases)
    for (const auto& [name, runs] : database->results)
      for (const ProbeResult& run : runs) failed = failed || !run.error.isEmpty();
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  runner::pinLocalTimeZone();
  // Offscreen unless told otherwise, drawn by the software renderer: the figures then depend on the CPU alone.
  // The probes inherit both.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QT_QUICK_BACKEND", "software", 0);
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--probe") return runProbe(argc, argv);
  return runBench(argc, argv);
}
