// The timeline's costs. LayoutLanes: forming the lanes and packing their rows for tasks spread over 90 days;
// SortFloor: only sorting the same tasks by start, the least any layout pays (goal: LayoutLanes within 4 times
// SortFloor at each size). FrameWithBars: one delivery of the read model that changes what a bar shows reaching a
// drawn frame of the timeline area with 1,000 bars in view at month zoom, offscreen (goal: within one 16 ms frame).
// The Wide benchmarks hold 10,000 tasks over 90 days at the widest zoom in a 1280 x 800 area: the first delivery
// reaching a drawn frame (WideOpen), one pan step or one zoom step to its frame (WidePan, WideZoom), and the
// interface thread's part of a delivery in which one task changed (WideUpdate, without the frame).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <functional>
#include <random>

#include "BenchRunner.h"
#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "core/di/RootContainer.h"
#include "core/theme/ThemeProvider.h"
#include "core/theme/ThemeRepository.h"
#include "core/theme/ThemeScope.h"
#include "fakes/FakeLocaleStorage.h"
#include "fakes/FakeProjectRepository.h"
#include "fakes/ScriptedTodoRepository.h"
#include "fakes/ThemeTestSupport.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/timeline/presentation/TimelineScreenModel.h"

namespace {

using namespace vellora;

const QDateTime kFirst(QDate(2026, 10, 1), QTime(0, 0), Qt::LocalTime);
// How long a step may take to reach its frame before the benchmark gives up on it.
constexpr int kFrameBoundMs = 5000;

Project home() {
  Project project;
  project.id = 1;
  project.name = QStringLiteral("Home");
  return project;
}

// `count` tasks of one to eight hours starting at random times over 90 days, in four statuses and ten goals.
TimelineData spread(int count) {
  std::mt19937 random(7);
  std::uniform_int_distribution<qint64> start(0, 90LL * 86400 - 1);
  std::uniform_int_distribution<int> hours(1, 8);
  TimelineData data;
  for (int i = 1; i <= count; ++i) {
    Todo todo;
    todo.id = i;
    todo.title = QStringLiteral("Task number %1").arg(i);
    todo.startedAt = kFirst.addSecs(start(random));
    todo.completedAt = todo.startedAt.addSecs(hours(random) * 3600);
    todo.statusId = i % 4 + 1;
    todo.projectId = 1;
    data.todos.push_back(todo);
    if (i % 3 == 0) data.goalsOfTodo[i] = {i % 10 + 1};
  }
  for (int s = 1; s <= 4; ++s)
    data.statuses.push_back({.id = s, .name = QStringLiteral("S%1").arg(s), .color = 0xFF2196F3, .projectId = 1});
  for (int g = 10; g >= 1; --g) {
    Goal goal;
    goal.id = g;
    goal.projectId = 1;
    data.goals.push_back(goal);
  }
  data.projects = {home()};
  return data;
}

void LayoutLanes(benchmark::State& state) {
  const TimelineData data = spread(int(state.range(0)));
  for (auto _ : state) {
    std::vector<TimelineLane> lanes = buildLanes(data, TimelineGrouping::goals);
    benchmark::DoNotOptimize(lanes);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(LayoutLanes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void SortFloor(benchmark::State& state) {
  const TimelineData data = spread(int(state.range(0)));
  for (auto _ : state) {
    std::vector<Todo> sorted = data.todos;
    std::sort(sorted.begin(), sorted.end(), [](const Todo& a, const Todo& b) { return a.startedAt < b.startedAt; });
    benchmark::DoNotOptimize(sorted);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SortFloor)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// 1,000 day-long tasks in 34 rows of one lane across the 30 days in view; `shift` moves them all by hours.
TimelineData monthOfBars(int shift) {
  TimelineData data;
  const QDateTime start = kFirst.addDays(1);
  for (int i = 0; i < 1000; ++i) {
    Todo todo;
    todo.id = i + 1;
    todo.title = QStringLiteral("Bar %1").arg(i + 1);
    todo.startedAt = start.addDays(i % 29).addSecs(3600 * (shift + i % 3));
    todo.completedAt = todo.startedAt.addSecs(20 * 3600);
    todo.statusId = i % 4 + 1;
    todo.projectId = 1;
    data.todos.push_back(todo);
  }
  for (int s = 1; s <= 4; ++s)
    data.statuses.push_back({.id = s, .name = QStringLiteral("S%1").arg(s), .color = 0xFF4CAF50, .projectId = 1});
  data.projects = {home()};
  return data;
}

// The timeline area in an offscreen window, its page at month zoom over 30 days from kFirst.
struct TimelineWindow {
  explicit TimelineWindow(int height = 1300)
      : themeScope(std::make_shared<ThemeRepository>(std::make_shared<test::MemoryStorage>(),
                                                     std::make_shared<test::FakeBrightnessSource>())) {
    storage.values["locale"] = QStringLiteral("en");
    home = projects.add("Home");
    activeProject = std::make_shared<ActiveProjectNotifier>(projects, storage);
    scope.overrideWith(activeProjectProvider, activeProject);
    scope.overrideWith(dependProvider, repository.container());
    bench::awaitResult(activeProject->setActiveProject(home));
    page.setClock([] { return kFirst.addDays(3); });
    page.setScope(scope);
    page.pickZoom(TimelineScreenModel::Month);
    changer = std::make_unique<LocaleChanger>(storage);
    engine.addImportPath("qrc:/");
    ThemeProvider::attach(engine, themeScope);
    changer->attachTo(engine);
    QQmlComponent component(&engine);
    component.setData(QStringLiteral(R"(
        import QtQuick
        import Vellora
        Window {
            id: window
            required property TimelineScreenModel page
            width: 1280; height: %1; visible: true
            TimelineArea { anchors.fill: parent; page: window.page }
        })")
                          .arg(height)
                          .toUtf8(),
                      QUrl("qrc:/TimelineBench.qml"));
    window.reset(
        qobject_cast<QQuickWindow*>(component.createWithInitialProperties({{"page", QVariant::fromValue(&page)}})));
    if (!window) qFatal("%s", qPrintable(component.errorString()));
    QObject::connect(window.get(), &QQuickWindow::frameSwapped, [this] { ++frames; });
    waitFrame();
  }
  // The bars' colour and label animations (120 ms) end before the window goes: one still running over a
  // destroyed bar would crash the next window's first frame.
  ~TimelineWindow() {
    QElapsedTimer rest;
    rest.start();
    while (rest.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  void waitFrame() {
    const int before = frames;
    window->requestUpdate();
    while (frames == before) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }

  ThemeScope themeScope;
  test::ScriptedTodoRepository repository;
  test::FakeProjectRepository projects;
  test::FakeLocaleStorage storage;
  Project home;
  std::shared_ptr<ActiveProjectNotifier> activeProject;
  ProviderScope scope;
  TimelineScreenModel page;
  std::unique_ptr<LocaleChanger> changer;
  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window;
  int frames = 0;
};

// A delivery after one task changed elsewhere (the watch reads the whole window again): it was marked done (the
// project's last status), so its bar fades (a change that draws nothing, such as a rename of a bar too narrow for
// its title, brings no frame); with `moved`, every task moved by an hour, which repacks the rows.
void frames(benchmark::State& state, bool moved) {
  TimelineWindow timeline;
  TimelineData changed = monthOfBars(0);
  changed.todos[500].statusId = 4;
  const TimelineData deliveries[] = {monthOfBars(0), moved ? monthOfBars(1) : changed};
  int next = 0;
  timeline.page.applyData(deliveries[1]);
  timeline.waitFrame();
  for (auto _ : state) {
    const int before = timeline.frames;
    timeline.page.applyData(deliveries[next]);
    next = 1 - next;
    // A delivery that draws nothing would wait for ever: it fails the benchmark instead.
    QElapsedTimer bound;
    bound.start();
    while (timeline.frames == before && bound.elapsed() < kFrameBoundMs)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (timeline.frames == before) {
      state.SkipWithError("the delivery drew no frame");
      break;
    }
  }
  // Delegates or thin bars of the layer, every bar is drawn.
  if (std::size_t(timeline.page.bars()->rowCount()) + timeline.page.thinBars()->bars().size() != 1000)
    state.SkipWithError("not all 1,000 bars are in view");
}
void FrameWithBars(benchmark::State& state) { frames(state, false); }
BENCHMARK(FrameWithBars)->Unit(benchmark::kMillisecond)->UseRealTime();
void FrameWithBarsAllMoved(benchmark::State& state) { frames(state, true); }
BENCHMARK(FrameWithBarsAllMoved)->Unit(benchmark::kMillisecond)->UseRealTime();

// The timeline area at its widest zoom over `spread(10000)`.
struct WideTimeline : TimelineWindow {
  WideTimeline() : TimelineWindow(800) {
    page.zoomBy(TimelineScale::daysOf(TimelineZoom::month) / TimelineScale::kMaxDays, 0);
    waitFrame();
  }
  // Runs `step` and waits for the frame that shows it; `stepMs` sums the step's own time (the model, and the
  // bindings and delegates it sets off), the rest of each frame is polish, sync and drawing.
  void frameAfter(const std::function<void()>& step) {
    const int before = frames;
    QElapsedTimer clock;
    clock.start();
    step();
    stepNs += clock.nsecsElapsed();
    ++steps;
    window->requestUpdate();
    while (frames == before) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  // The mean step time so far, as a counter.
  [[nodiscard]] double stepMs() const { return steps == 0 ? 0 : double(stepNs) / 1e6 / double(steps); }
  const TimelineData data = spread(10000);
  qint64 stepNs = 0;
  int steps = 0;
};

void WideOpen(benchmark::State& state) {
  WideTimeline timeline;
  const TimelineData none = monthOfBars(0);
  for (auto _ : state) {
    state.PauseTiming();
    timeline.frameAfter([&] {
      TimelineData empty;
      empty.projects = none.projects;
      timeline.page.applyData(std::move(empty));
    });
    state.ResumeTiming();
    timeline.frameAfter([&] { timeline.page.applyData(timeline.data); });
  }
  state.counters["bars"] = double(timeline.page.bars()->rowCount());
}
BENCHMARK(WideOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opens the wide timeline, then times one `step` and its frame per iteration.
void wideSteps(benchmark::State& state, const std::function<void(TimelineScreenModel&, int)>& step) {
  WideTimeline timeline;
  timeline.frameAfter([&] { timeline.page.applyData(timeline.data); });
  timeline.stepNs = 0;
  timeline.steps = 0;
  int n = 0;
  for (auto _ : state) timeline.frameAfter([&] { step(timeline.page, n++); });
  state.counters["step_ms"] = timeline.stepMs();
}

// Back and forth over a quarter of the width, so that bars keep entering and leaving at the edges.
void WidePan(benchmark::State& state) {
  wideSteps(state, [](TimelineScreenModel& page, int n) { page.pan(n / 40 % 2 == 0 ? 8 : -8); });
}
BENCHMARK(WidePan)->Unit(benchmark::kMillisecond)->UseRealTime();

// A wheel notch in, then out again, about the middle.
void WideZoom(benchmark::State& state) {
  wideSteps(state, [](TimelineScreenModel& page, int n) { page.zoomBy(n % 2 == 0 ? 1.1 : 1 / 1.1, 640); });
}
BENCHMARK(WideZoom)->Unit(benchmark::kMillisecond)->UseRealTime();

void WideUpdate(benchmark::State& state) {
  WideTimeline timeline;
  TimelineData renamed = timeline.data;
  renamed.todos[5000].title = QStringLiteral("Renamed by an agent");
  const TimelineData* deliveries[] = {&timeline.data, &renamed};
  timeline.frameAfter([&] { timeline.page.applyData(timeline.data); });
  int next = 1;
  for (auto _ : state) {
    timeline.page.applyData(*deliveries[next]);
    next = 1 - next;
    state.PauseTiming();
    // Whatever the change drew is drawn before the next (a change out of view draws nothing).
    QElapsedTimer rest;
    rest.start();
    while (rest.elapsed() < 30) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    state.ResumeTiming();
  }
}
BENCHMARK(WideUpdate)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  vellora::bench::pinLocalTimeZone();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
