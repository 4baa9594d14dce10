/*
 * Checks how tasks grouped into lanes become stacked headers and rows, and which of them a given
 * range of pixels and time finds. The fixture class builds the layout before each test; a test
 * that reads heights or positions then calls place itself, so that it can first toggle a lane.
 * Later tests build again on a layout that already holds lanes, to see that the done statuses are
 * replaced and that unchanged lanes are not packed a second time.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TaskRow.h"
#include "features/localizations/data/AppLocalizationsDelegate.h"
#include "features/timeline/presentation/TimelineLaneLayout.h"

namespace vellora::test {
namespace {

// Expected positions are summed from the layout's own sizes, so a new row height leaves the tests
// valid, while a change in how the parts add up fails them.
constexpr double kHeader = TimelineLaneLayout::kHeaderHeight;
constexpr double kRow = TimelineLaneLayout::kRowHeight;
constexpr double kPadding = TimelineLaneLayout::kBandPadding;

// Local time, so a whole day in a test is a local midnight and the spans below hold in whatever
// zone the tests run.
QDateTime at(int day, int hour = 0) { return QDateTime(QDate(2025, 5, day), QTime(hour, 0), Qt::LocalTime); }
qint64 ms(int day, int hour = 0) { return at(day, hour).toMSecsSinceEpoch(); }

Todo task(std::int64_t id, std::int64_t status, QDateTime start, QDateTime end) {
  return test::TaskRow(id).inStatus(status).during(std::move(start), std::move(end));
}

// Grouped by status: lane "status:1" with three rows (tasks 1 to 3 overlap on the 5th; 4 and 5 follow 1 in its
// row on the 7th and the 9th), then lane "status:2" with one row (task 6).
TimelineData fixture() {
  TimelineData data;
  // Tasks 2 and 3 both start at 9:00 while task 1 runs, so the id decides between them: 2 takes
  // the second row, 3 the third. Tasks 4 and 5 would fit any row and go to the first.
  data.todos = {task(1, 1, at(5, 8), at(5, 12)), task(2, 1, at(5, 9), at(5, 10)), task(3, 1, at(5, 9), at(5, 11)),
                task(4, 1, at(7, 8), at(7, 9)),  task(5, 1, at(9, 8), at(9, 9)),  task(6, 2, at(5, 8), at(5, 9))};
  data.statuses = {{.id = 1, .name = "To do", .color = 0xFF2196F3, .projectId = 1},
                   {.id = 2, .name = "Done", .color = 0xFF4CAF50, .projectId = 1}};
  return data;
}

class TimelineLaneLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { layout.build(data, TimelineGrouping::statuses); }
  void place() { layout.place(data, *texts); }
  // The ids of the tasks in view, in the order found.
  [[nodiscard]] std::vector<std::int64_t> idsIn(double top, double bottom, qint64 from, qint64 to) const {
    std::vector<std::int64_t> ids;
    // The order is kept as found, so a comparison with a list of ids also checks the order of rows
    // and of tasks within a row.
    for (const TimelineLaneLayout::PlacedTask& placed : layout.inView(top, bottom, from, to).tasks)
      ids.push_back(placed.todo->id);
    return ids;
  }
  [[nodiscard]] std::vector<QString> headersIn(double top, double bottom) const {
    std::vector<QString> keys;
    // The time span from 0 to 0 holds no task, yet headers are expected: only the vertical range
    // decides which of them are in view.
    for (const TimelineHeaderRow& header : layout.inView(top, bottom, 0, 0).headers) keys.push_back(header.key);
    return keys;
  }

  // Declared before the layout and therefore destroyed after it, so the tasks outlive the layout
  // that was built from them.
  const TimelineData data = fixture();
  const std::unique_ptr<AppLocalizations> texts = lookupAppLocalizations(AppLocale("en"));
  TimelineLaneLayout layout;
};

TEST_F(TimelineLaneLayoutTest, LanesStackHeaderAndBand) {
  place();
  // Top of the second lane: one header, three rows and the padding above and below them, with no
  // gap between lanes. The total height adds the same sum for a lane of one row.
  const double second = kHeader + 3 * kRow + 2 * kPadding;
  EXPECT_EQ(layout.height(), second + kHeader + kRow + 2 * kPadding);
  const TimelineLaneLayout::InView view = layout.inView(0, 1000, ms(1), ms(30));
  ASSERT_EQ(view.headers.size(), 2u);
  EXPECT_EQ(
      view.headers[0],
      (TimelineHeaderRow{
          .key = "status:1", .title = "To do", .color = QColor(0xFF2196F3), .count = 5, .collapsed = false, .y = 0}));
  EXPECT_EQ(view.headers[1].y, second);
  // Rows top to bottom within each band, each row by start.
  std::vector<std::pair<std::int64_t, double>> placed;
  for (const TimelineLaneLayout::PlacedTask& task : view.tasks) placed.emplace_back(task.todo->id, task.y);
  // Distance from the top of a lane to its first row. It holds for both lanes, which is why task 6
  // is expected at second + band.
  const double band = kHeader + kPadding;
  EXPECT_EQ(placed, (std::vector<std::pair<std::int64_t, double>>{
                        {1, band}, {4, band}, {5, band}, {2, band + kRow}, {3, band + 2 * kRow}, {6, second + band}}));
  EXPECT_EQ(*view.tasks[0].laneKey, "status:1");
}

TEST_F(TimelineLaneLayoutTest, ACollapsedLaneKeepsOnlyItsHeader) {
  // Lanes are toggled by their key, and before place, which has to leave out the rows of a
  // collapsed lane when it sets the positions.
  layout.toggle("status:1");
  place();
  // The first lane shrinks to its header alone; the padding of its band goes together with the
  // rows.
  EXPECT_EQ(layout.height(), kHeader + kHeader + kRow + 2 * kPadding);
  const TimelineLaneLayout::InView view = layout.inView(0, 1000, ms(1), ms(30));
  ASSERT_EQ(view.headers.size(), 2u);
  EXPECT_TRUE(view.headers[0].collapsed);
  // The count is of the lane's tasks, not of those shown, so it stays 5 while no row is visible.
  EXPECT_EQ(view.headers[0].count, 5);
  EXPECT_EQ(view.headers[1].y, kHeader);
  EXPECT_EQ(idsIn(0, 1000, ms(1), ms(30)), (std::vector<std::int64_t>{6}));
  // Toggled again, and after a new grouping, it opens.
  layout.toggle("status:1");
  place();
  EXPECT_EQ(idsIn(0, 1000, ms(1), ms(30)).size(), 6u);
  layout.toggle("status:1");
  // The lane was collapsed one line above and not placed since, so openAll has to undo a toggle
  // that no place has seen yet.
  layout.openAll();
  place();
  EXPECT_EQ(idsIn(0, 1000, ms(1), ms(30)).size(), 6u);
}

TEST_F(TimelineLaneLayoutTest, OnlyTheBandAndSpanInViewAreFound) {
  place();
  const double band = kHeader + kPadding;
  const double second = kHeader + 3 * kRow + 2 * kPadding;
  // A task is found only if its row meets top to bottom and its time meets from to to. A bottom of
  // band + 1 reaches one pixel into the first row and leaves out the second; a top of band + kRow
  // + 1 lies just below the first row, past the header too.
  struct Case {
    const char* name;
    double top, bottom;
    qint64 from, to;
    std::vector<std::int64_t> ids;
    // Both ends of the span are exclusive. Task 4 runs from 8:00 to 9:00 on the 7th, so a span
    // from 9:00 misses it, and so does one that ends at 8:00. From 11:00 on the 5th task 3 has
    // just ended, while task 1 runs until 12:00.
    std::vector<QString> headers;
  } const cases[] = {
      {"everything", -100, 1000, ms(1), ms(30), {1, 4, 5, 2, 3, 6}, {"status:1", "status:2"}},
      {"the first row only", 0, band + 1, ms(1), ms(30), {1, 4, 5}, {"status:1"}},
      {"the second and third rows", band + kRow + 1, band + 3 * kRow - 1, ms(1), ms(30), {2, 3}, {}},
      {"the second lane's header and row", second, second + kHeader + kRow, ms(1), ms(30), {6}, {"status:2"}},
      {"the 7th: one task of the first row", -100, 1000, ms(7), ms(8), {4}, {"status:1", "status:2"}},
      {"a task that ends at the span's start is out", -100, 1000, ms(7, 9), ms(8), {}, {"status:1", "status:2"}},
      {"a task that starts at the span's end is out", -100, 1000, ms(6), ms(7, 8), {}, {"status:1", "status:2"}},
      {"the 5th from 11:00: tasks still running", -100, 1000, ms(5, 11), ms(6), {1}, {"status:1", "status:2"}},
      {"below every lane", 1000, 2000, ms(1), ms(30), {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(idsIn(c.top, c.bottom, c.from, c.to), c.ids) << c.name;
    EXPECT_EQ(headersIn(c.top, c.bottom), c.headers) << c.name;
  }
}

TEST_F(TimelineLaneLayoutTest, DoneIsEachProjectsLastStatus) {
  TimelineData mixed = fixture();
  // Statuses arrive by ascending id: the last of project 1 is 3, of project 2 it is 5, of no project 4.
  mixed.statuses.clear();
  // The projects are interleaved, so the last status of project 1 is followed by others in the
  // list. Statuses without a project form a group of their own, which makes 4 a done status.
  for (const auto& [id, project] : std::vector<std::pair<std::int64_t, std::optional<std::int64_t>>>{
           {1, 1}, {2, 2}, {3, 1}, {4, std::nullopt}, {5, 2}}) {
    TodoStatusData status;
    status.id = id;
    status.projectId = project;
    mixed.statuses.push_back(status);
  }
  // SetUp has already built from the plain fixture, whose done status is 2. The expected set lacks
  // 2, so a build must replace the done statuses and not add to them.
  layout.build(mixed, TimelineGrouping::none);
  EXPECT_EQ(layout.doneStatusIds(), (QSet<std::int64_t>{3, 4, 5}));
  // Task 7 is in no lane and not in the data: the answer depends on the status of the task passed
  // in alone.
  EXPECT_TRUE(layout.isDone(task(7, 3, at(1), at(2))));
  EXPECT_FALSE(layout.isDone(task(7, 1, at(1), at(2))));
  Todo withoutStatus = task(8, 0, at(1), at(2));
  withoutStatus.statusId.reset();
  EXPECT_FALSE(layout.isDone(withoutStatus));
}

// A build packs only the lanes whose tasks moved, came or went since the last build under the same grouping; a
// lane whose tasks changed only in what they show keeps its rows with the new tasks.
TEST_F(TimelineLaneLayoutTest, PacksOnlyTheLanesWhoseTasksChanged) {
  struct Case {
    const char* name;
    std::function<void(TimelineData&)> change;
    TimelineGrouping grouping;
    // Packs made by the second build alone. A task that changes lanes costs two, one for the lane
    // it left and one for the lane it joined; grouping by none costs one, for its single lane.
    int packs;
  };
  const std::vector<Case> cases = {
      {"the same tasks again", [](TimelineData&) {}, TimelineGrouping::statuses, 0},
      {"a title in one lane", [](TimelineData& d) { d.todos[1].title = "Renamed"; }, TimelineGrouping::statuses, 0},
      {"a task moved in time", [](TimelineData& d) { d.todos[5].startedAt = at(6, 8); }, TimelineGrouping::statuses, 1},
      {"a task to the other lane", [](TimelineData& d) { d.todos[0].statusId = 2; }, TimelineGrouping::statuses, 2},
      {"a new task", [](TimelineData& d) { d.todos.push_back(task(7, 2, at(8, 8), at(8, 9))); },
       TimelineGrouping::statuses, 1},
      {"another grouping", [](TimelineData&) {}, TimelineGrouping::none, 1},
  };
  for (const Case& c : cases) {
    TimelineLaneLayout fresh;
    fresh.build(data, TimelineGrouping::statuses);
    // The first build has nothing to reuse and packs both status lanes. The difference below
    // relies on this 2, hence the assertion that ends the test if it fails.
    ASSERT_EQ(fresh.packCount(), 2) << c.name;
    TimelineData next = data;
    c.change(next);
    fresh.build(next, c.grouping);
    EXPECT_EQ(fresh.packCount() - 2, c.packs) << c.name;
    // What a reused lane holds is what a fresh build forms.
    EXPECT_EQ(fresh.lanes(), buildLanes(next, c.grouping)) << c.name;
  }
}

}  // namespace
}  // namespace vellora::test
