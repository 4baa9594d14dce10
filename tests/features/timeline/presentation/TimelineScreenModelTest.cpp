#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>

#include "TaskRow.h"
#include "TestHelpers.h"
#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "core/di/RootContainer.h"
#include "fakes/FakeLocaleStorage.h"
#include "fakes/FakeProjectRepository.h"
#include "fakes/ScriptedTodoRepository.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/timeline/presentation/TimelineBarLayer.h"
#include "features/timeline/presentation/TimelineScreenModel.h"

namespace vellora::test {
namespace {

// The tests run with TZ=Europe/Berlin.
QDateTime at(int d, int h = 0, int min = 0) { return QDateTime(QDate(2025, 5, d), QTime(h, min), Qt::LocalTime); }
const QDateTime kNow = at(14, 10, 30);
constexpr double kDay = 86'400'000;

Todo task(std::int64_t id, QDateTime start, QDateTime end) {
  return TaskRow(id).inProject(1).during(std::move(start), std::move(end));
}

// A page over a scripted task repository and in-memory preferences, with project "Home" active, at kNow, on an
// area 700 px wide and 400 px high. Without a database the page runs no watch: the test delivers the data.
class TimelineScreenModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home = projects.add("Home");
    activeProject = std::make_shared<ActiveProjectNotifier>(projects, storage);
    scope.overrideWith(activeProjectProvider, activeProject);
    scope.overrideWith(dependProvider,
                       std::make_shared<RootContainer>(RootContainer{
                           .localeStorage = std::shared_ptr<LocaleStorage>(std::shared_ptr<void>(), &storage),
                           .todoRepository = std::shared_ptr<TodoRepository>(std::shared_ptr<void>(), &repository)}));
  }
  void start(bool withProject = true) {
    if (withProject) (void)activeProject->setActiveProject(home);
    page = std::make_unique<TimelineScreenModel>();
    page->setClock([] { return kNow; });
    page->setAreaWidth(700);
    page->setViewportHeight(400);
    page->setScope(scope);
  }
  void deliver(std::vector<Todo> todos) {
    TimelineData data;
    data.todos = std::move(todos);
    data.statuses = {{.id = 1, .name = "To do", .color = 0xFF2196F3, .projectId = 1},
                     {.id = 2, .name = "Done", .color = 0xFF4CAF50, .projectId = 1}};
    data.projects = {home};
    page->applyData(std::move(data));
  }
  [[nodiscard]] QVariantMap bar(std::int64_t taskId) const {
    for (int i = 0; i < page->bars()->rowCount(); ++i) {
      const QVariantMap row = page->bars()->get(i);
      if (row.value("taskId").toLongLong() == taskId) return row;
    }
    return {};
  }

  ScriptedTodoRepository repository;
  FakeProjectRepository projects;
  FakeLocaleStorage storage;
  Project home;
  std::shared_ptr<ActiveProjectNotifier> activeProject;
  ProviderScope scope;
  std::unique_ptr<TimelineScreenModel> page;
};

TEST_F(TimelineScreenModelTest, WithoutAProjectNothingIsQueried) {
  start(false);
  EXPECT_FALSE(page->hasProject());
  EXPECT_FALSE(page->queryKey().has_value());
  (void)activeProject->setActiveProject(home);
  EXPECT_TRUE(page->hasProject());
  EXPECT_TRUE(page->queryKey().has_value());
}

TEST_F(TimelineScreenModelTest, PresetsStartAtTodaysDefault) {
  start();
  // A week from yesterday's midnight.
  EXPECT_EQ(page->days(), 7.0);
  EXPECT_EQ(page->startMs(), double(at(13).toMSecsSinceEpoch()));
  page->pickZoom(TimelineScreenModel::Month);
  EXPECT_EQ(page->days(), 30.0);
  EXPECT_EQ(page->startMs(), double(at(11).toMSecsSinceEpoch()));
  EXPECT_EQ(storage.getString(TimelineScreenModel::kZoomKey), "30.0");
  page->pickZoom(TimelineScreenModel::Day);
  EXPECT_EQ(page->startMs(), double(at(14).toMSecsSinceEpoch()));
  page->pageBy(1);
  EXPECT_EQ(page->startMs(), double(at(15).toMSecsSinceEpoch()));
  page->showToday();
  EXPECT_EQ(page->startMs(), double(at(14).toMSecsSinceEpoch()));
  EXPECT_EQ(page->days(), 1.0);
}

TEST_F(TimelineScreenModelTest, ZoomIgnoresBadFactorsAndStopsAtItsLimits) {
  start();
  QSignalSpy scale(page.get(), &TimelineScreenModel::scaleChanged);
  for (const double factor : {0.0, -2.0, std::nan(""), std::numeric_limits<double>::infinity()})
    page->zoomBy(factor, 100);
  page->wheel(0, 0, 0, std::nan(""), 100, true);
  EXPECT_EQ(scale.count(), 0);
  EXPECT_EQ(page->days(), 7.0);
  EXPECT_TRUE(std::isfinite(page->startMs()));

  page->zoomBy(1000, 100);
  EXPECT_EQ(page->days(), 0.25);
  // At the limit: nothing changes and the save timer is not restarted.
  QTest::qWait(TimelineScreenModel::kSaveDelayMs + 100);
  EXPECT_EQ(storage.getString(TimelineScreenModel::kZoomKey), "0.25");
  storage.values.clear();
  page->zoomBy(2, 100);
  QTest::qWait(TimelineScreenModel::kSaveDelayMs + 100);
  EXPECT_FALSE(storage.getString(TimelineScreenModel::kZoomKey).has_value());

  // An area without width takes no zoom and no pan.
  page->setAreaWidth(0);
  const double start = page->startMs();
  page->zoomBy(0.5, 100);
  page->pan(40);
  EXPECT_EQ(page->days(), 0.25);
  EXPECT_EQ(page->startMs(), start);
}

TEST_F(TimelineScreenModelTest, WheelZoomsWithControlAndPansSideways) {
  start();
  // Wheel down with Control shows more days, saved once after the last notch.
  page->wheel(0, 0, 0, -120, 350, true);
  page->wheel(0, 0, 0, -120, 350, true);
  EXPECT_GT(page->days(), 7.0);
  EXPECT_FALSE(storage.getString(TimelineScreenModel::kZoomKey).has_value());
  EXPECT_TRUE(waitUntil([&] { return storage.getString(TimelineScreenModel::kZoomKey).has_value(); }));
  EXPECT_EQ(TimelineScale::parseZoom(*storage.getString(TimelineScreenModel::kZoomKey)), page->days());
  // A sideways scroll to the right shows later times; an upright one is the lanes' (nothing to scroll here).
  const double start = page->startMs();
  page->wheel(-30, 0, 0, 0, 350, false);
  EXPECT_GT(page->startMs(), start);
  const double panned = page->startMs();
  page->wheel(0, -30, 0, 0, 350, false);
  EXPECT_EQ(page->startMs(), panned);
}

TEST_F(TimelineScreenModelTest, QueriesAgainOnlyOutsideTheLoadedBuckets) {
  start();
  // The key a page at its current scale should be on: buckets of a power of two days, the one holding the start.
  const auto expected = [&](bool all = false) {
    const int d = TimelineScale::bucketDays(page->days());
    return TimelineScreenModel::QueryKey{d, d * qint64(std::floor(page->startMs() / kDay / d)), home.id, all};
  };
  EXPECT_EQ(std::get<0>(*page->queryKey()), 8);  // 7 days visible
  int queries = page->queryCount();
  std::optional<TimelineScreenModel::QueryKey> last = page->queryKey();
  // Each step re-queries exactly when its key leaves the loaded one.
  const auto step = [&](const char* name, const std::function<void()>& change, bool all = false) {
    change();
    EXPECT_EQ(*page->queryKey(), expected(all)) << name;
    if (page->queryKey() != last) ++queries;
    EXPECT_EQ(page->queryCount(), queries) << name;
    last = page->queryKey();
  };
  step("a small pan", [&] { page->pan(-1); });
  for (int i = 0; i < 4; ++i) step("a page on", [&] { page->pageBy(1); });
  const int pagesQueried = page->queryCount();
  EXPECT_GE(pagesQueried - 1, 3);  // four weeks cross at least three 8-day buckets
  step("a zoom within the bucket size", [&] { page->zoomBy(7.0 / 7.5, 0); });
  EXPECT_EQ(page->queryCount(), pagesQueried);
  step("a zoom to another bucket size", [&] { page->zoomBy(7.5 / 9, 0); });
  EXPECT_EQ(page->queryCount(), pagesQueried + 1);
  step("another grouping", [&] { page->pickGrouping(TimelineScreenModel::Statuses); });
  step(
      "the grouping by project", [&] { page->pickGrouping(TimelineScreenModel::Projects); }, true);
  EXPECT_EQ(page->queryCount(), pagesQueried + 2);
}

TEST_F(TimelineScreenModelTest, RestoresStoredZoomAndGrouping) {
  struct Case {
    const char* zoom;
    const char* grouping;
    double days;
    TimelineScreenModel::Grouping expected;
  } const cases[] = {
      {"week", "priority", 7, TimelineScreenModel::Priority},
      {"abc", "colours", 7, TimelineScreenModel::Goals},
      {"1000", "none", 90, TimelineScreenModel::NoGrouping},
      {"0.1", "statuses", 0.25, TimelineScreenModel::Statuses},
      {"12.5", "projects", 12.5, TimelineScreenModel::Projects},
  };
  for (const Case& c : cases) {
    storage.values[TimelineScreenModel::kZoomKey] = QString::fromLatin1(c.zoom);
    storage.values[TimelineScreenModel::kGroupingKey] = QString::fromLatin1(c.grouping);
    start();
    EXPECT_EQ(page->days(), c.days) << c.zoom;
    EXPECT_EQ(page->grouping(), c.expected) << c.grouping;
  }
  // A value of another type leaves the defaults.
  storage.values[TimelineScreenModel::kZoomKey] = std::int64_t(3);
  storage.values[TimelineScreenModel::kGroupingKey] = true;
  start();
  EXPECT_EQ(page->days(), 7.0);
  EXPECT_EQ(page->grouping(), TimelineScreenModel::Goals);
}

TEST_F(TimelineScreenModelTest, GroupingForgetsCollapsedLanesAndIsStored) {
  start();
  deliver({task(1, at(14, 9), at(14, 11))});
  ASSERT_EQ(page->headers()->rowCount(), 1);
  const QString key = page->headers()->get(0).value("key").toString();
  EXPECT_EQ(page->headers()->get(0).value("title"), "No goal");
  page->toggleLane(key);
  EXPECT_TRUE(page->headers()->get(0).value("collapsed").toBool());
  EXPECT_EQ(page->bars()->rowCount(), 0);
  EXPECT_EQ(page->headers()->get(0).value("count"), 1);
  page->pickGrouping(TimelineScreenModel::Statuses);
  page->pickGrouping(TimelineScreenModel::Goals);
  EXPECT_FALSE(page->headers()->get(0).value("collapsed").toBool());
  EXPECT_EQ(storage.getString(TimelineScreenModel::kGroupingKey), "goals");
}

TEST_F(TimelineScreenModelTest, DoneIsEachProjectsLastStatus) {
  start();
  Todo open = task(1, at(14, 9), at(14, 11));
  open.statusId = 1;
  Todo done = task(2, at(14, 12), at(14, 13));
  done.statusId = 2;
  deliver({open, done});
  EXPECT_FALSE(bar(1).value("done").toBool());
  EXPECT_TRUE(bar(2).value("done").toBool());
  EXPECT_EQ(bar(1).value("barColor").value<QColor>(), QColor(0xFF2196F3));
}

// A week on 672 px: 96 px a day, one-hour steps.
TEST_F(TimelineScreenModelTest, DragSnapsWritesAndUndoesToThePreDragTimes) {
  start();
  page->setAreaWidth(672);
  deliver({task(1, at(14, 10), at(14, 12))});
  QSignalSpy haptics(page.get(), &TimelineScreenModel::hapticFeedback);
  page->beginDrag(1, 40, 100, false);
  EXPECT_EQ(haptics.count(), 0);  // a mouse drag gives no feedback when it starts
  page->updateDrag(10);           // 2.5 hours, away from zero: 3 hours
  EXPECT_TRUE(bar(1).value("dragging").toBool());
  EXPECT_EQ(bar(1).value("startMs").toDouble(), double(at(14, 13).toMSecsSinceEpoch()));
  EXPECT_NE(bar(1).value("text").toString(), "Task 1");  // the dates while dragging
  page->endDrag();
  ASSERT_EQ(repository.rescheduled.size(), 1u);
  EXPECT_EQ(repository.rescheduled[0], (ScriptedTodoRepository::Reschedule{1, at(14, 13), at(14, 15)}));
  EXPECT_TRUE(waitUntil([&] { return page->snackVisible(); }));
  EXPECT_EQ(page->snackText(), "Dates changed");
  ASSERT_EQ(haptics.count(), 1);
  EXPECT_EQ(haptics[0][0].value<TimelineScreenModel::Haptic>(), TimelineScreenModel::SelectionClick);
  // Until the write is read back, the bar keeps showing the dragged times.
  EXPECT_EQ(bar(1).value("startMs").toDouble(), double(at(14, 13).toMSecsSinceEpoch()));
  EXPECT_EQ(bar(1).value("text"), "Task 1");

  // Edited elsewhere meanwhile: Undo still writes the times from before the drag.
  deliver({task(1, at(15, 8), at(15, 9))});
  page->undo();
  ASSERT_EQ(repository.rescheduled.size(), 2u);
  EXPECT_EQ(repository.rescheduled[1], (ScriptedTodoRepository::Reschedule{1, at(14, 10), at(14, 12)}));
  EXPECT_FALSE(page->snackVisible());
}

TEST_F(TimelineScreenModelTest, DragsThatWriteNothing) {
  start();
  page->setAreaWidth(672);
  deliver({task(1, at(14, 10), at(14, 12))});
  QSignalSpy haptics(page.get(), &TimelineScreenModel::hapticFeedback);
  // Back where it began.
  page->beginDrag(1, 40, 100, false);
  page->updateDrag(30);
  page->updateDrag(1);
  page->endDrag();
  // Cancelled (Escape, a lost grab, the window losing focus) after moving.
  page->beginDrag(1, 40, 100, false);
  page->updateDrag(50);
  page->cancelDrag();
  page->endDrag();
  EXPECT_EQ(bar(1).value("startMs").toDouble(), double(at(14, 10).toMSecsSinceEpoch()));
  // A finger's long press released without moving: the feedback of the press, nothing more.
  page->beginDrag(1, 40, 100, true);
  page->endDrag();
  QCoreApplication::processEvents();
  EXPECT_TRUE(repository.rescheduled.empty());
  EXPECT_FALSE(page->snackVisible());
  ASSERT_EQ(haptics.count(), 1);
  EXPECT_EQ(haptics[0][0].value<TimelineScreenModel::Haptic>(), TimelineScreenModel::MediumImpact);
}

TEST_F(TimelineScreenModelTest, FailedRescheduleDropsThePreviewAndSaysSo) {
  start();
  page->setAreaWidth(672);
  deliver({task(1, at(14, 10), at(14, 12))});
  QSignalSpy haptics(page.get(), &TimelineScreenModel::hapticFeedback);
  repository.writeError = "Todo 1 not found";
  page->beginDrag(1, 40, 100, false);
  page->updateDrag(96);
  page->endDrag();
  EXPECT_TRUE(waitUntil([&] { return page->snackVisible(); }));
  EXPECT_EQ(page->snackText(), "The task could not be saved. Try again.");
  EXPECT_FALSE(page->snackCanUndo());
  EXPECT_EQ(haptics.count(), 0);
  EXPECT_EQ(bar(1).value("startMs").toDouble(), double(at(14, 10).toMSecsSinceEpoch()));
}

TEST_F(TimelineScreenModelTest, SecondDragStartsFromTheFirstOnesTimes) {
  start();
  page->setAreaWidth(672);
  deliver({task(1, at(14, 10), at(14, 12))});
  repository.holdWrites = true;
  page->beginDrag(1, 40, 100, false);
  page->updateDrag(96);  // a day later
  page->endDrag();
  // Not yet read back: the second drag moves on from the first one's times.
  page->beginDrag(1, 40, 100, false);
  page->updateDrag(96);
  page->endDrag();
  ASSERT_EQ(repository.rescheduled.size(), 2u);
  EXPECT_EQ(repository.rescheduled[1], (ScriptedTodoRepository::Reschedule{1, at(16, 10), at(16, 12)}));
  repository.releaseWrites();
  EXPECT_TRUE(waitUntil([&] { return page->snackVisible(); }));
  // Undo of the second goes back to where the first left it.
  page->undo();
  EXPECT_EQ(repository.rescheduled.back(), (ScriptedTodoRepository::Reschedule{1, at(15, 10), at(15, 12)}));
}

TEST_F(TimelineScreenModelTest, OnlyRowsAndBarsInViewAreBuilt) {
  start();
  page->pickZoom(TimelineScreenModel::Month);
  // A lane of 200 overlapping tasks (200 rows) and a year of daily tasks.
  std::vector<Todo> todos;
  for (int i = 0; i < 200; ++i) todos.push_back(task(i + 1, at(14, 9), at(14, 18)));
  const QDateTime yearStart(QDate(2025, 1, 1), QTime(9, 0), Qt::LocalTime);
  for (int i = 0; i < 365; ++i)
    todos.push_back(task(1000 + i, yearStart.addDays(i), yearStart.addDays(i).addSecs(3600)));
  deliver(todos);
  ASSERT_EQ(page->headers()->rowCount(), 1);
  EXPECT_EQ(page->headers()->get(0).value("count"), 565);
  // 400 px of viewport hold about a dozen rows of 34 px; the year's tasks share the top row, and of them only
  // the 29 of the 30 visible days that are not in a row of their own have bars.
  const auto countBars = [&](bool year) {
    int n = 0;
    for (int i = 0; i < page->bars()->rowCount(); ++i)
      if ((page->bars()->get(i).value("taskId").toLongLong() >= 1000) == year) ++n;
    return n;
  };
  EXPECT_GT(countBars(false), 5);
  EXPECT_LT(countBars(false), 20);
  EXPECT_EQ(countBars(true), 29);
  EXPECT_GT(page->contentHeight(), 200 * 34);
  // Scrolled to the bottom, the year row is gone and the last rows show.
  page->scrollBy(1e9);
  EXPECT_EQ(page->scrollY(), page->contentHeight() - 400);
  EXPECT_LT(page->bars()->rowCount(), 20);
  EXPECT_TRUE(bar(200).contains("taskId"));
  // Paged a month on, other days of the year have bars, no more of them.
  page->scrollBy(-1e9);
  page->pageBy(1);
  EXPECT_GE(countBars(true), 29);
  EXPECT_LE(countBars(true), 30);
}

TEST_F(TimelineScreenModelTest, EmptyOnlyWhenTheWindowHoldsNoTask) {
  start();
  EXPECT_FALSE(page->loaded());
  deliver({});
  EXPECT_TRUE(page->empty());
  // A task outside the visible span: its lane shows with an empty band, and the page is not empty.
  deliver({task(1, at(1, 9), at(1, 10))});
  EXPECT_FALSE(page->empty());
  EXPECT_EQ(page->headers()->rowCount(), 1);
  EXPECT_EQ(page->bars()->rowCount(), 0);
}

// Tasks of `hours` each, one starting every `stepHours` from the 1st, in `goals` goals round the clock.
std::vector<Todo> busyMonth(int count, int stepHours, int hours) {
  std::vector<Todo> todos;
  for (int i = 0; i < count; ++i)
    todos.push_back(
        task(i + 1, at(1).addSecs(3600LL * stepHours * i), at(1).addSecs(3600LL * (stepHours * i + hours))));
  return todos;
}

TEST_F(TimelineScreenModelTest, PanZoomAndScrollLayOutNoLane) {
  start();
  page->pickZoom(TimelineScreenModel::Month);
  deliver(busyMonth(400, 1, 3));
  const int layouts = page->layoutCount();
  const int packs = page->packCount();
  ASSERT_GT(packs, 0);
  const double start = page->startMs();
  for (int step = 0; step < 10; ++step) page->pan(-15);
  page->zoomBy(1.3, 300);
  page->wheel(0, 0, 0, -120, 300, true);
  page->scrollBy(40);
  page->pageBy(-1);
  EXPECT_NE(page->startMs(), start);
  EXPECT_EQ(page->layoutCount(), layouts);
  EXPECT_EQ(page->packCount(), packs);
  // A delivery in which one task was renamed packs nothing; one in which a task moved packs its lane again.
  std::vector<Todo> changed = busyMonth(400, 1, 3);
  changed[7].title = QStringLiteral("Renamed");
  deliver(changed);
  EXPECT_EQ(page->packCount(), packs);
  changed[7].completedAt = changed[7].completedAt.addSecs(3600);
  deliver(changed);
  EXPECT_EQ(page->packCount(), packs + 1);
}

TEST_F(TimelineScreenModelTest, DeliveriesOfOneTurnBecomeOneUpdate) {
  start();
  deliver({task(1, at(14, 9), at(14, 10))});
  const int before = page->updateCount();
  QSignalSpy data(page.get(), &TimelineScreenModel::dataChanged);
  for (int i = 0; i < 50; ++i) {
    TimelineData next;
    next.todos = {task(1, at(14, 9), at(14, 10))};
    next.todos[0].title = QStringLiteral("Edit %1").arg(i + 1);
    page->receive(std::move(next));
  }
  EXPECT_EQ(page->updateCount(), before);
  EXPECT_TRUE(waitUntil([&] { return page->updateCount() > before; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(page->updateCount(), before + 1);
  EXPECT_EQ(data.count(), 1);
  EXPECT_EQ(bar(1).value("text"), "Edit 50");
}

// An agent's edit that moves no bar patches that bar's row; the bars in view are not collected and compared again.
TEST_F(TimelineScreenModelTest, AnEditThatMovesNoBarPatchesOnlyItsRow) {
  start();
  std::vector<Todo> todos{task(1, at(14, 9), at(14, 10)), task(2, at(14, 11), at(14, 13)), task(3, at(14, 8), at(15))};
  deliver(todos);
  const std::uint64_t diffs = page->bars()->listDiffs();
  QSignalSpy changed(page->bars(), &QAbstractItemModel::dataChanged);
  todos[1].title = QStringLiteral("Renamed");
  todos[2].statusId = 2;
  deliver(todos);
  EXPECT_EQ(page->bars()->listDiffs(), diffs);
  EXPECT_EQ(changed.count(), 2);
  EXPECT_EQ(bar(2).value("text"), "Renamed");
  EXPECT_EQ(bar(3).value("done"), true);
  EXPECT_EQ(bar(1).value("text"), "Task 1");
  // A moved task still places the bars anew.
  todos[0].completedAt = at(14, 12);
  deliver(todos);
  EXPECT_EQ(page->bars()->listDiffs(), diffs + 1);
  EXPECT_EQ(bar(1).value("endMs").toDouble(), double(at(14, 12).toMSecsSinceEpoch()));
}

TEST_F(TimelineScreenModelTest, ManyBarsInViewAreDrawnByTheLayer) {
  start();
  page->pickZoom(TimelineScreenModel::Month);
  // A task every hour, three hours long, and one long task: at month zoom an hour is under 1 px.
  std::vector<Todo> todos = busyMonth(720, 1, 3);
  todos.push_back(task(5000, at(10), at(13)));
  deliver(todos);
  const std::size_t inView = std::size_t(page->bars()->rowCount()) + page->thinBars()->bars().size();
  ASSERT_GT(inView, std::size_t(TimelineBarRows::kDelegateBudget));
  // Only the long task has a delegate.
  EXPECT_EQ(page->bars()->rowCount(), 1);
  EXPECT_TRUE(bar(5000).contains("taskId"));
  // A dragged thin bar gets a delegate for the drag, and goes back to the layer at the previewed times (a grab on
  // a bar this narrow moves its end).
  const TimelineThinBar thin = page->thinBars()->bars().front();
  page->beginDrag(thin.taskId, 1, 6, false);
  page->updateDrag(page->pixelsPerDay());
  EXPECT_EQ(bar(thin.taskId).value("dragging"), true);
  page->endDrag();
  EXPECT_FALSE(bar(thin.taskId).contains("taskId"));
  const std::vector<TimelineThinBar>& thinBars = page->thinBars()->bars();
  const auto moved =
      std::find_if(thinBars.begin(), thinBars.end(), [&](const TimelineThinBar& b) { return b.taskId == thin.taskId; });
  ASSERT_NE(moved, thinBars.end());
  EXPECT_EQ(moved->startMs, thin.startMs);
  EXPECT_EQ(moved->endMs, thin.endMs + kDay);
  // Few bars in view: each has its delegate again.
  page->pickZoom(TimelineScreenModel::Day);
  EXPECT_TRUE(page->thinBars()->bars().empty());
  EXPECT_GT(page->bars()->rowCount(), 0);
}

TEST_F(TimelineScreenModelTest, ThinBarsAreHitWhereTheyAreDrawn) {
  start();
  page->pickZoom(TimelineScreenModel::Month);
  deliver(busyMonth(720, 1, 3));
  TimelineBarLayer layer;
  layer.setBars(page->thinBars());
  const TimelineThinBar& first = page->thinBars()->bars().front();
  const QRectF rect = TimelineThinBars::rectOf(first, page->thinBars()->placement());
  EXPECT_EQ(rect.height(), 28);
  EXPECT_GE(rect.width(), 6);
  EXPECT_EQ(layer.barRect(first.taskId), rect);
  EXPECT_NE(layer.taskAt(rect.center().x(), rect.center().y()), 0);
  EXPECT_TRUE(layer.contains(rect.center()));
  // Between the rows nothing is hit: a press there pans.
  EXPECT_EQ(layer.taskAt(rect.center().x(), rect.bottom() + 2), 0);
  EXPECT_FALSE(layer.contains({rect.center().x(), rect.bottom() + 2}));
  layer.setHolding(true);
  EXPECT_TRUE(layer.contains({rect.center().x(), rect.bottom() + 2}));
}

// The layer paints thousands of bars at a wide zoom: a change that moves or alters none of them repaints nothing.
TEST_F(TimelineScreenModelTest, TheLayerRepaintsOnlyWhatChangesItsBars) {
  struct Case {
    const char* name;
    std::function<void(TimelineScreenModel&, std::vector<Todo>&)> change;
    bool repaints;
  };
  const auto redeliver = [this](std::vector<Todo>& todos) { deliver(todos); };
  const std::vector<Case> cases{
      {"a thin bar's task renamed",
       [&](auto&, auto& todos) {
         todos[320].title = "Renamed";
         redeliver(todos);
       },
       false},
      {"the same data again", [&](auto&, auto& todos) { redeliver(todos); }, false},
      {"a thin bar's task done",
       [&](auto&, auto& todos) {
         todos[320].statusId = 2;
         redeliver(todos);
       },
       true},
      {"a pan", [](auto& page, auto&) { page.pan(-20); }, true},
      {"a scroll", [](auto& page, auto&) { page.scrollBy(40); }, true},
      {"a scroll past the top", [](auto& page, auto&) { page.scrollBy(-40); }, false},
      {"the mobile form's room under the lanes", [](auto& page, auto&) { page.setMobile(true); }, false},
      {"a zoom", [](auto& page, auto&) { page.zoomBy(1.1, 300); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    page->pickZoom(TimelineScreenModel::Month);
    // Twelve rows of bars 12 hours long, one starting every hour: all thin at a month's zoom.
    std::vector<Todo> todos = busyMonth(720, 1, 12);
    deliver(todos);
    TimelineBarLayer layer;
    layer.setBars(page->thinBars());
    ASSERT_TRUE(layer.barRect(todos[320].id).isValid());
    const int before = layer.repaintCount();
    c.change(*page, todos);
    EXPECT_EQ(layer.repaintCount() > before, c.repaints);
  }
}

TEST_F(TimelineScreenModelTest, KeysPanScrollAndZoom) {
  struct Case {
    const char* name;
    int key;
    int start;   // the sign of the change of the span's start
    int days;    // of the days shown
    int scroll;  // of the lane list's scroll
  };
  const Case cases[] = {
      {"left shows earlier times", Qt::Key_Left, -1, 0, 0}, {"right shows later times", Qt::Key_Right, 1, 0, 0},
      {"down scrolls the lanes", Qt::Key_Down, 0, 0, 1},    {"plus shows fewer days", Qt::Key_Plus, 1, -1, 0},
      {"equal is plus unshifted", Qt::Key_Equal, 1, -1, 0}, {"minus shows more days", Qt::Key_Minus, -1, 1, 0},
  };
  const auto sign = [](double d) { return d > 0 ? 1 : d < 0 ? -1 : 0; };
  for (const Case& c : cases) {
    start();
    // Forty tasks at the same time: forty rows, more than the viewport shows.
    deliver(busyMonth(40, 0, 3));
    const double startMs = page->startMs();
    const double days = page->days();
    const double scroll = page->scrollY();
    EXPECT_TRUE(page->pressKey(c.key)) << c.name;
    EXPECT_EQ(sign(page->startMs() - startMs), c.start) << c.name;
    EXPECT_EQ(sign(page->days() - days), c.days) << c.name;
    EXPECT_EQ(sign(page->scrollY() - scroll), c.scroll) << c.name;
  }
  EXPECT_FALSE(page->pressKey(Qt::Key_A));
}

}  // namespace
}  // namespace vellora::test
