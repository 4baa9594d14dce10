#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <algorithm>
#include <cmath>
#include <random>

#include "TaskRow.h"
#include "features/localizations/data/AppLocalizationsDelegate.h"
#include "features/timeline/presentation/TimelineBarLayer.h"
#include "features/timeline/presentation/TimelineBarRows.h"
#include "features/timeline/presentation/TimelineDrag.h"
#include "features/timeline/presentation/TimelineScale.h"

namespace vellora::test {
namespace {

// The tests run with TZ=Europe/Berlin.
const QDateTime kStart(QDate(2025, 5, 1), QTime(0, 0), Qt::LocalTime);
constexpr qint64 kHour = 3'600'000;
const QColor kFallback(0xFF9E9E9E);

Todo task(std::int64_t id, QDateTime start, QDateTime end) {
  return TaskRow(id).inStatus(1).during(std::move(start), std::move(end));
}

// `count` tasks of `hours` each, one starting every `everyHours` from kStart, in status 1 (status 2 is done).
TimelineData tasks(int count, int everyHours, int hours) {
  TimelineData data;
  for (int i = 0; i < count; ++i)
    data.todos.push_back(
        task(i + 1, kStart.addSecs(3600LL * everyHours * i), kStart.addSecs(3600LL * (everyHours * i + hours))));
  data.statuses = {{.id = 1, .name = "To do", .color = 0xFF2196F3, .projectId = 1},
                   {.id = 2, .name = "Done", .color = 0xFF4CAF50, .projectId = 1}};
  return data;
}

// The bar rows over the lanes of one delivery, in a viewport 600 px high, the span `days` from kStart on 1,000 px.
class TimelineBarRowsTest : public ::testing::Test {
 protected:
  void deliver(const TimelineData& next) {
    data = next;
    layout.build(data, TimelineGrouping::none);
    layout.place(data, *texts);
    rows.setColors(data.statuses, kFallback);
  }
  void refresh(double days, double scrollY = 0, bool step = false) {
    view = {.startMs = kStart.toMSecsSinceEpoch(),
            .endMs = kStart.toMSecsSinceEpoch() + qint64(days * double(TimelineScale::kDayMs)),
            .pixelsPerDay = 1000 / days,
            .top = scrollY - 68,
            .bottom = scrollY + 668,
            .scrollY = scrollY};
    rows.refresh(
        layout.inView(view.top, view.bottom, view.startMs, view.endMs).tasks, layout, drag, view,
        [](const QDateTime&, const QDateTime&) { return QStringLiteral("dates"); }, step);
  }
  // Zoom steps to `days` until the bars have settled; how many it took.
  int stepTo(double days) {
    int steps = 0;
    do {
      refresh(days, 0, true);
      ++steps;
      EXPECT_EQ(rows.delegateRows().size() + rows.thin()->bars().size(), inView) << "every bar is drawn";
    } while (rows.settling() && steps < 100);
    return steps;
  }
  std::size_t inView = 0;
  [[nodiscard]] const TimelineBarRow* delegateOf(std::int64_t id) const {
    for (const TimelineBarRow& row : rows.delegateRows())
      if (row.taskId == id) return &row;
    return nullptr;
  }

  const std::unique_ptr<AppLocalizations> texts = lookupAppLocalizations(AppLocale("en"));
  TimelineData data;
  TimelineLaneLayout layout;
  TimelineDrag drag;
  TimelineBarView view;
  TimelineBarRows rows;
};

// Up to the budget every bar in view has a delegate; past it, the bars too narrow for a label are thin bars, and a
// dragged one has its delegate all the same.
TEST_F(TimelineBarRowsTest, ManyBarsInViewGoToTheLayerSaveTheWideAndTheDragged) {
  constexpr int kBudget = TimelineBarRows::kDelegateBudget;
  constexpr auto kAll = std::size_t(kBudget);
  struct Case {
    const char* name;
    int count, everyHours, hours;
    double days;
    std::size_t delegates, thin;
  } const cases[] = {
      {"few in view", kBudget / 2, 1, 3, 7, kAll / 2, 0},
      {"the budget exactly", kBudget, 1, 3, 30, kAll, 0},
      {"past the budget, all narrow", kBudget + 1, 1, 3, 30, 0, kAll + 1},
      // 13 hours on 1,000 px over 13 days are 42 px, wide enough for a label; 312 of them start in view.
      {"past the budget, all wide", 400, 1, 13, 13, 312, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    deliver(tasks(c.count, c.everyHours, c.hours));
    refresh(c.days);
    EXPECT_EQ(rows.delegateRows().size(), c.delegates);
    EXPECT_EQ(rows.thin()->bars().size(), c.thin);
  }
  deliver(tasks(kBudget + 1, 1, 3));
  ASSERT_TRUE(drag.begin(data.todos[5], 1, 6, false));
  refresh(30);
  ASSERT_NE(delegateOf(6), nullptr);
  EXPECT_TRUE(delegateOf(6)->dragging);
  EXPECT_EQ(rows.thin()->bars().size(), kAll);
}

// A zoom across the budget makes or removes at most kDelegateChurn delegates a step, so that no step stalls; the
// bars past that share stay as they were drawn, and the next steps bring them.
TEST_F(TimelineBarRowsTest, AZoomStepAcrossTheBudgetChangesABoundedNumberOfDelegates) {
  constexpr int kBudget = TimelineBarRows::kDelegateBudget;
  constexpr auto kChurn = std::size_t(TimelineBarRows::kDelegateChurn);
  static_assert(kBudget > 2 * TimelineBarRows::kDelegateChurn);
  constexpr auto kSteps = int((std::size_t(kBudget) + kChurn - 1) / kChurn);
  deliver(tasks(kBudget + 1, 1, 3));
  refresh(30);
  ASSERT_EQ(rows.thin()->bars().size(), std::size_t(kBudget) + 1);
  // As many days as hold the budget's bars: each gets a delegate, kChurn a step.
  const double budgetDays = kBudget / 24.0;
  inView = std::size_t(kBudget);
  refresh(budgetDays, 0, true);
  EXPECT_EQ(rows.delegateRows().size(), kChurn);
  EXPECT_EQ(rows.thin()->bars().size(), inView - kChurn);
  EXPECT_TRUE(rows.settling());
  EXPECT_EQ(stepTo(budgetDays), kSteps - 1);
  EXPECT_EQ(rows.delegateRows().size(), inView);
  EXPECT_FALSE(rows.settling());
  // Back to 30 days: one more bar in view, and the delegates go kChurn a step (the new bar is thin at once).
  inView = std::size_t(kBudget) + 1;
  refresh(30, 0, true);
  EXPECT_EQ(rows.delegateRows().size(), std::size_t(kBudget) - kChurn);
  EXPECT_EQ(stepTo(30), kSteps - 1);
  EXPECT_TRUE(rows.delegateRows().empty());
  // A delivery or a drag is not a step: it draws every bar as it should be at once.
  refresh(budgetDays, 0, true);
  refresh(budgetDays);
  EXPECT_EQ(rows.delegateRows().size(), std::size_t(kBudget));
  EXPECT_FALSE(rows.settling());
}

// Delegates stand lane by lane in the order of their start: a delivery that packs the rows anew (a task came in
// between) moves no delegate in the list, which would rebuild it.
TEST_F(TimelineBarRowsTest, DelegatesKeepTheirOrderWhenTheRowsArePackedAnew) {
  deliver(tasks(20, 2, 3));
  refresh(2);
  std::vector<std::int64_t> before;
  for (const TimelineBarRow& row : rows.delegateRows()) before.push_back(row.taskId);
  EXPECT_TRUE(std::is_sorted(before.begin(), before.end()));
  TimelineData next = data;
  // From 3:00 to 5:30 it takes row 0 after task 1, which sends task 3 (4:00) to a third row and task 4 (6:00) to
  // row 0: the rows' order of the bars changes all through.
  next.todos.push_back(task(99, kStart.addSecs(3 * 3600), kStart.addSecs(5 * 3600 + 1800)));
  deliver(next);
  const std::uint64_t diffs = rows.delegates()->listDiffs();
  QSignalSpy removed(rows.delegates(), &QAbstractItemModel::rowsRemoved);
  refresh(2);
  EXPECT_EQ(rows.delegates()->listDiffs(), diffs + 1);
  EXPECT_EQ(removed.count(), 0) << "no delegate was rebuilt";
  ASSERT_NE(delegateOf(99), nullptr);
  EXPECT_EQ(rows.delegateRows()[2].taskId, 99);
}

TEST_F(TimelineBarRowsTest, BarsTakeTheirStatusColourAndDoneState) {
  TimelineData next = tasks(3, 4, 2);
  next.todos[1].statusId = 2;
  next.todos[2].statusId = 9;  // not among the statuses
  next.todos[2].isUrgent = true;
  deliver(next);
  refresh(1);
  ASSERT_EQ(rows.delegateRows().size(), 3u);
  EXPECT_EQ(delegateOf(1)->color, QColor(0xFF2196F3));
  EXPECT_FALSE(delegateOf(1)->done);
  EXPECT_TRUE(delegateOf(2)->done);
  EXPECT_EQ(delegateOf(3)->color, kFallback);
  EXPECT_TRUE(delegateOf(3)->urgent);
  EXPECT_EQ(delegateOf(1)->text, "Task 1");
  EXPECT_EQ(delegateOf(1)->startMs, double(kStart.toMSecsSinceEpoch()));
}

// A delivery that changed only what some bars show patches those bars: a delegate's title, a thin bar's state. A
// thin bar shows no title, so its rename repaints nothing.
TEST_F(TimelineBarRowsTest, PatchesChangeOnlyWhatTheBarsShow) {
  deliver(tasks(301, 1, 3));
  refresh(30);
  QSignalSpy thinChanged(rows.thin(), &TimelineThinBars::barsChanged);
  TimelineData next = data;
  next.todos[10].title = QStringLiteral("Renamed");
  deliver(next);
  rows.patch({&data.todos[10]}, layout);
  EXPECT_EQ(thinChanged.count(), 0);
  next.todos[10].statusId = 2;
  deliver(next);
  rows.patch({&data.todos[10]}, layout);
  EXPECT_EQ(thinChanged.count(), 1);
  const auto eleventh = std::find_if(rows.thin()->bars().begin(), rows.thin()->bars().end(),
                                     [](const TimelineThinBar& bar) { return bar.taskId == 11; });
  ASSERT_NE(eleventh, rows.thin()->bars().end());
  EXPECT_TRUE(eleventh->done);
  EXPECT_EQ(eleventh->color, QColor(0xFF4CAF50).rgb());

  deliver(tasks(10, 1, 3));
  refresh(1);
  next = data;
  next.todos[3].title = QStringLiteral("Renamed");
  deliver(next);
  rows.patch({&data.todos[3]}, layout);
  EXPECT_EQ(delegateOf(4)->text, "Renamed");
  EXPECT_EQ(delegateOf(5)->text, "Task 5");
}

// A move that keeps every thin bar in view moves only their placement; one that brings others changes the bars.
TEST_F(TimelineBarRowsTest, APanOverTheSameBarsOnlyPlacesThemAnew) {
  deliver(tasks(301, 1, 3));
  refresh(30);
  QSignalSpy thinChanged(rows.thin(), &TimelineThinBars::barsChanged);
  QSignalSpy placed(rows.thin(), &TimelineThinBars::placementChanged);
  refresh(30, 20);
  EXPECT_EQ(thinChanged.count(), 0);
  EXPECT_EQ(placed.count(), 1);
  EXPECT_EQ(rows.thin()->placement().scrollY, 20);
  refresh(2);
  EXPECT_EQ(thinChanged.count(), 1);
}

// A row of thin bars: `count` bars `hours` long, one every `everyHours`, at one top.
std::vector<TimelineThinBar> row(int count, double everyHours, double hours, double y, std::int64_t firstId = 1) {
  std::vector<TimelineThinBar> bars;
  const double start = double(kStart.toMSecsSinceEpoch());
  for (int i = 0; i < count; ++i)
    bars.push_back({.taskId = firstId + i,
                    .y = y,
                    .startMs = start + everyHours * double(kHour) * i,
                    .endMs = start + (everyHours * i + hours) * double(kHour),
                    .color = i % 3 == 0 ? 0xFF2196F3 : 0xFFFF9800,
                    .urgent = i % 7 == 0,
                    .done = i % 5 == 0});
  return bars;
}

// The search within a row finds every bar whose drawn rectangle reaches into a stretch, however narrow the bars
// (a bar is at least 6 px wide, past its end); the topmost bar under a point is the last drawn.
TEST(TimelineThinBarsTest, TheSearchFindsEveryBarThatReachesIntoAStretch) {
  TimelineThinBars thin;
  std::vector<TimelineThinBar> bars = row(500, 1, 0.5, 37);
  const std::vector<TimelineThinBar> second = row(100, 3, 2, 71, 1000);
  bars.insert(bars.end(), second.begin(), second.end());
  // 30 days on 1,000 px: half an hour is under 1 px, so each bar is drawn 6 px wide over the next ones.
  const TimelineThinBars::Placement placement{
      .startMs = double(kStart.addDays(5).toMSecsSinceEpoch()), .pixelsPerDay = 1000.0 / 30, .scrollY = 10};
  thin.show(bars, placement);
  ASSERT_EQ(thin.rows().size(), 2u);
  std::mt19937 random(3);
  std::uniform_real_distribution<double> at(-50, 1050);
  for (int probe = 0; probe < 200; ++probe) {
    const double left = at(random);
    const double right = left + std::uniform_real_distribution<double>(0.5, 300)(random);
    for (const TimelineThinBars::Row& r : thin.rows()) {
      const auto [first, last] = thin.within(r, left, right);
      for (std::size_t i = r.first; i < r.last; ++i) {
        const QRectF rect = TimelineThinBars::rectOf(bars[i], placement);
        if (rect.right() > left && rect.left() < right) {
          ASSERT_TRUE(i >= first && i < last) << "bar " << i << " in [" << left << ", " << right << ")";
        }
      }
    }
  }
  // Bar 130 is drawn 14 px into the viewport, 1.4 px before the next: bars 131 to 134 cover its right part.
  const QRectF drawn = TimelineThinBars::rectOf(bars[130], placement);
  const double y = drawn.center().y() - placement.scrollY;
  EXPECT_EQ(thin.taskAt(drawn.left() + 0.1, y), bars[130].taskId);
  EXPECT_EQ(thin.taskAt(drawn.right() - 0.1, y), bars[134].taskId);
  EXPECT_EQ(thin.taskAt(drawn.left() + 0.1, drawn.bottom() + 1 - placement.scrollY), 0);
  EXPECT_EQ(thin.viewportRectOf(bars[130].taskId), drawn.translated(0, -placement.scrollY));
}

// A bar out of order in its row (a preview moved it) is still found: such a row is searched whole.
TEST(TimelineThinBarsTest, ARowOutOfOrderIsSearchedWhole) {
  TimelineThinBars thin;
  std::vector<TimelineThinBar> bars = row(50, 2, 1, 37);
  std::swap(bars[10].startMs, bars[40].startMs);
  std::swap(bars[10].endMs, bars[40].endMs);
  const TimelineThinBars::Placement placement{.startMs = double(kStart.toMSecsSinceEpoch()), .pixelsPerDay = 100};
  thin.show(bars, placement);
  ASSERT_FALSE(thin.rows().front().ordered);
  const QRectF moved = TimelineThinBars::rectOf(bars[10], placement);
  EXPECT_EQ(thin.taskAt(moved.center().x(), moved.center().y()), bars[10].taskId);
}

// The layer fills only what the next bar of a row leaves uncovered: the picture is the one drawing every bar whole,
// in order, gives, at a fraction of the bars.
TEST(TimelineBarLayerTest, PaintsWhatEveryBarDrawnWholeWouldShow) {
  std::vector<TimelineThinBar> bars = row(400, 0.3, 0.2, 3);
  const std::vector<TimelineThinBar> wide = row(60, 10, 9, 37, 1000);
  bars.insert(bars.end(), wide.begin(), wide.end());
  TimelineThinBars thin;
  // 14 days on 640 px: the first row's bars are 6 px wide, 0.6 px apart.
  const TimelineThinBars::Placement placement{
      .startMs = double(kStart.addSecs(-3600).toMSecsSinceEpoch()), .pixelsPerDay = 640.0 / 14, .scrollY = 0.4};
  thin.show(bars, placement);
  TimelineBarLayer layer;
  layer.setWidth(640);
  layer.setViewportHeight(80);
  layer.setBars(&thin);
  // The layer spans the rows only.
  EXPECT_EQ(layer.y(), 2);
  EXPECT_EQ(layer.height(), 63);
  const QRgb surface = 0xFFFFFFFF;
  layer.setSurfaceColor(QColor(surface));
  QImage painted(640, 80, QImage::Format_ARGB32_Premultiplied);
  painted.fill(surface);
  {
    QPainter painter(&painted);
    painter.translate(0, layer.y());
    layer.paint(&painter);
  }
  QImage whole(640, 80, QImage::Format_ARGB32_Premultiplied);
  whole.fill(surface);
  {
    QPainter painter(&whole);
    const double perMs = placement.pixelsPerDay / double(TimelineScale::kDayMs);
    for (const TimelineThinBar& bar : bars) {
      const double x = (bar.startMs - placement.startMs) * perMs;
      const double width = std::max(6.0, (bar.endMs - bar.startMs) * perMs);
      const int left = int(std::lround(x));
      const int right = int(std::lround(x + width));
      const int top = int(std::lround(bar.y - placement.scrollY));
      const TimelineBarLayer::Colors colors = TimelineBarLayer::colorsOf(bar.color, bar.urgent, bar.done, surface);
      painter.fillRect(QRect(left, top, right - left, 28), QColor(colors.border));
      painter.fillRect(QRect(left + 1, top + 1, right - left - 2, 26), QColor(colors.fill));
    }
  }
  EXPECT_TRUE(painted == whole);
  EXPECT_LT(layer.paintedCount(), int(bars.size())) << "bars hidden under the next ones are not filled";
  EXPECT_GT(layer.paintedCount(), 0);
}

TEST(TimelineBarLayerTest, ColoursAreTheStatusColourOverTheSurface) {
  struct Case {
    const char* name;
    QRgb color;
    bool urgent, done;
    QRgb border, fill;
  } const cases[] = {
      // Red 0x21 at 60 % over 0xFF: 0xFF − 0.6 × 0xDE = 0x7A (rounded); at 24 %: 0xCA.
      {"open", 0xFF2196F3, false, false, qRgb(0x7A, 0xC0, 0xF8), qRgb(0xCA, 0xE6, 0xFC)},
      {"urgent", 0xFF2196F3, true, false, 0xFFF44336, qRgb(0xCA, 0xE6, 0xFC)},
      {"done: halfway into the surface first", 0xFF2196F3, false, true, qRgb(0xBC, 0xE0, 0xFB), qRgb(0xE4, 0xF3, 0xFE)},
      {"urgent and done", 0xFF2196F3, true, true, qRgb(0xFA, 0xA1, 0x9B), qRgb(0xE4, 0xF3, 0xFE)},
  };
  for (const Case& c : cases) {
    const TimelineBarLayer::Colors colors = TimelineBarLayer::colorsOf(c.color, c.urgent, c.done, 0xFFFFFFFF);
    EXPECT_EQ(colors.border, c.border) << c.name;
    EXPECT_EQ(colors.fill, c.fill) << c.name;
  }
}

}  // namespace
}  // namespace vellora::test
