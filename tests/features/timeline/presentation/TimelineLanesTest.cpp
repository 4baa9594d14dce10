/*
 * Checks the pure functions behind the timeline: packing tasks into rows, grouping them into
 * lanes, and turning a drag in pixels into new times. buildLanes is checked as text, with each
 * lane's key and its task ids, so that one comparison covers the order of lanes and of tasks. The
 * drag is checked in its two halves: snapDelta rounds pixels to whole steps of time, and applyDrag
 * puts such a difference on one edge or on the whole task.
 */
#include <gtest/gtest.h>

#include "TaskRow.h"
#include "features/timeline/presentation/TimelineLanes.h"

namespace vellora::test {
namespace {

using namespace std::chrono_literals;

// The day comes last and defaults to the 3rd: at(10, 0, 4) is 10:00 on the 4th.
QDateTime at(int hour, int minute = 0, int day = 3) {
  return QDateTime(QDate(2025, 5, day), QTime(hour, minute), Qt::LocalTime);
}

Todo task(std::int64_t id, QDateTime start, QDateTime end) {
  return test::TaskRow(id).titled(QStringLiteral("t%1").arg(id)).during(std::move(start), std::move(end));
}

std::vector<std::vector<std::int64_t>> idsOf(const std::vector<std::vector<Todo>>& rows) {
  std::vector<std::vector<std::int64_t>> ids;
  for (const auto& row : rows) {
    ids.emplace_back();
    for (const Todo& todo : row) ids.back().push_back(todo.id);
  }
  return ids;
}

// Each lane as "key text: ids of all rows in order".
std::vector<std::string> lanesOf(const TimelineData& data, TimelineGrouping grouping) {
  std::vector<std::string> out;
  for (const TimelineLane& lane : buildLanes(data, grouping)) {
    std::string text = lane.key.text().toStdString() + ":";
    // The rows are run together, so a row break does not show. Grouped by none, tasks 1, 3 and 4
    // fill the first row and task 2, which overlaps 1, the second: the text reads 1 3 4 2.
    for (const auto& row : lane.rows)
      for (const Todo& todo : row) text += " " + std::to_string(todo.id);
    out.push_back(text);
  }
  return out;
}

// Tasks are taken by start, then by id, and each goes to the first row whose last task has ended.
// With 1 until 10:00, 2 from 9:59 and 3 from 10:00, task 2 opens a second row and 3 returns to the
// first, as an end equal to the next start is no overlap.
TEST(PackRowsTest, FirstFitByStartThenId) {
  struct Case {
    const char* name;
    std::vector<Todo> todos;
    std::vector<std::vector<std::int64_t>> rows;
  } const cases[] = {
      {"bars that only touch share a row", {task(1, at(9), at(10)), task(2, at(10), at(11))}, {{1, 2}}},
      {"an overlap of a minute opens a row, the next fitting task goes back to the first",
       {task(1, at(9), at(10)), task(2, at(9, 59), at(11)), task(3, at(10), at(12))},
       {{1, 3}, {2}}},
      {"equal starts: the lower id first", {task(7, at(9), at(10)), task(4, at(9), at(10))}, {{4}, {7}}},
      {"input order does not matter", {task(3, at(12), at(13)), task(1, at(8), at(9))}, {{1, 3}}},
      {"no tasks, no rows", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(idsOf(packRows(c.todos)), c.rows) << c.name;
}

// Goals 10 and 11 of the project (newest first), statuses 1 to 3, projects 1 and 2.
TimelineData fixture() {
  TimelineData data;
  Todo a = task(1, at(9), at(10));  // goal 11, status 1, project 1, high
  a.statusId = 1;
  a.projectId = 1;
  a.priority = TodoPriority::high;
  Todo b = task(2, at(9), at(11));  // goals 10 and 11, status 9 (unknown), project 2, urgent high
  b.statusId = 9;
  b.projectId = 2;
  b.priority = TodoPriority::high;
  // Urgent and high at once, so the priority grouping has to choose: the task must show up in the
  // urgent lane and not in the high one as well.
  b.isUrgent = true;
  // No priority is set here, and the task is expected in the lane priority:0, so an untouched
  // priority counts as low.
  Todo c = task(3, at(12), at(13));  // no goal, no status, project 5 (unknown), low
  c.projectId = 5;
  Todo d = task(4, at(14), at(15));  // only a goal of another project: falls back to no goal; no project, medium
  d.statusId = 3;
  d.priority = TodoPriority::medium;
  data.todos = {a, b, c, d};
  for (const auto& [id, name] :
       std::vector<std::pair<std::int64_t, QString>>{{1, "To do"}, {2, "Doing"}, {3, "Done"}}) {
    TodoStatusData status;
    status.id = id;
    status.name = name;
    data.statuses.push_back(status);
  }
  for (const auto& [id, name] : std::vector<std::pair<std::int64_t, QString>>{{1, "Home"}, {2, "Work"}}) {
    Project project;
    project.id = id;
    project.name = name;
    data.projects.push_back(project);
  }
  // 11 comes before 10 so that the expected lanes show the order of this list and not that of the
  // ids.
  for (const std::int64_t id : {11, 10}) {
    Goal goal;
    goal.id = id;
    data.goals.push_back(goal);
  }
  // Task 3 has no entry and task 4 only goal 42, which is not among the goals; both end in the
  // lane without a goal. Task 2 names 10 before 11, which must not affect the order of the lanes.
  data.goalsOfTodo = {{1, {11}}, {2, {10, 11}}, {4, {42}}};
  return data;
}

TEST(BuildLanesTest, EachGroupingInItsOrder) {
  const TimelineData data = fixture();
  // A lane's text starts with its kind and id, with "-" where there is no id. Unknown ids are
  // treated differently by kind: status 9 joins the lane without a status, while project 5 keeps a
  // lane of its own.
  struct Case {
    TimelineGrouping grouping;
    std::vector<std::string> lanes;
  } const cases[] = {
      // A task of two goals is in both; the no-goal lane comes last and also takes the task whose goal is unknown.
      {TimelineGrouping::goals, {"goal:11: 1 2", "goal:10: 2", "goal:-: 3 4"}},
      // Unknown and absent statuses share the last lane; an empty status lane is dropped.
      {TimelineGrouping::statuses, {"status:1: 1", "status:3: 4", "status:-: 2 3"}},
      // Urgent first, whatever the priority; then high, medium, low.
      {TimelineGrouping::priority, {"urgent:-: 2", "priority:2: 1", "priority:1: 4", "priority:0: 3"}},
      // Unknown and absent projects each get a lane after the known ones, in order of first need.
      {TimelineGrouping::projects, {"project:1: 1", "project:2: 2", "project:5: 3", "project:-: 4"}},
      {TimelineGrouping::none, {"all:-: 1 3 4 2"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lanesOf(data, c.grouping), c.lanes) << timelineGroupingName(c.grouping).toStdString();
}

TEST(BuildLanesTest, NoTasksKeepOnlyTheAllLane) {
  TimelineData data = fixture();
  // Goals, statuses and projects stay in the data, so the empty results show that a lane needs a
  // task and not just an entry to group by.
  data.todos.clear();
  for (const TimelineGrouping grouping :
       {TimelineGrouping::goals, TimelineGrouping::statuses, TimelineGrouping::priority, TimelineGrouping::projects})
    EXPECT_TRUE(buildLanes(data, grouping).empty()) << timelineGroupingName(grouping).toStdString();
  // Grouping by none is the exception: its one lane exists even with no rows in it.
  const std::vector<TimelineLane> none = buildLanes(data, TimelineGrouping::none);
  ASSERT_EQ(none.size(), 1u);
  EXPECT_TRUE(none[0].rows.empty());
  EXPECT_EQ(none[0].count(), 0);
}

TEST(BuildLanesTest, CountsEveryRowOfALane) {
  const std::vector<TimelineLane> lanes = buildLanes(fixture(), TimelineGrouping::goals);
  ASSERT_EQ(lanes.size(), 3u);
  EXPECT_EQ(lanes[0].rows.size(), 2u);  // tasks 1 and 2 overlap
  // The count adds up the tasks of all rows. Here each of two rows holds one task, so a count of
  // the first row alone would give 1.
  EXPECT_EQ(lanes[0].count(), 2);
  EXPECT_EQ(lanes[1].count(), 1);
}

TEST(SnapDeltaTest, RoundsHalvesAwayFromZero) {
  struct Case {
    const char* name;
    std::chrono::milliseconds step;
    // The drag in days is dx / pixelsPerDay, then rounded to whole steps. 5 px at 96 px a day are
    // 1.25 hours, so 1 hour; -6 px are -1.5 hours, so -2; 12 px at 1000 px a day are about 17
    // minutes, so one step of 15. A width of zero or an input that is not finite gives no move,
    // which avoids a division without a usable result.
    double dx, pixelsPerDay;
    std::chrono::milliseconds expected;
  } const cases[] = {
      {"1.25 hours round down", 1h, 5, 96, 1h},
      {"-1.5 hours round away from zero", 1h, -6, 96, -2h},
      {"a pixel is no hour", 1h, 1, 96, 0h},
      {"2.5 hours at a week on 672 px", 1h, 10, 96, 3h},
      {"0.6 day at a month on 1000 px", 24h, 20, 1000.0 / 30, 24h},
      {"0.3 day at a month on 1000 px", 24h, 10, 1000.0 / 30, 0h},
      {"fifteen minutes at a day on 1000 px", 15min, 12, 1000, 15min},
      {"no width", 1h, 50, 0, 0h},
      {"a width that is not a number", 1h, 50, std::nan(""), 0h},
      {"an infinite drag", 1h, std::numeric_limits<double>::infinity(), 96, 0h},
  };
  for (const Case& c : cases) EXPECT_EQ(snapDelta(c.step, c.dx, c.pixelsPerDay), c.expected) << c.name;
}

TEST(ApplyDragTest, MovesOrResizesWithinFifteenMinutes) {
  const Todo twoHours = task(1, at(10), at(12));
  const Todo tenMinutes = task(2, at(10), at(10, 10));
  struct Case {
    const char* name;
    // A reference to one of the two tasks above, which live until the end of the test.
    const Todo& todo;
    std::chrono::milliseconds delta;
    // The edge that is not dragged stays fixed and the 15 minutes are measured from it. An end
    // moved from 12:00 to 10:10 is set to 10:15, a start moved to 13:00 goes back to 11:45. The
    // limit holds even for a delta of 0, so the ten-minute task grows; a move of the whole task
    // shifts both times and has no limit.
    DragEdge edge;
    QDateTime start, end;
  } const cases[] = {
      {"end pulled back past the start stops at 15 minutes", twoHours, -(1h + 50min), DragEdge::end, at(10),
       at(10, 15)},
      {"start pushed past the end stops 15 minutes before it", twoHours, 3h, DragEdge::start, at(11, 45), at(12)},
      {"a move keeps the length", twoHours, 24h, DragEdge::whole, at(10, 0, 4), at(12, 0, 4)},
      {"a move is not limited", twoHours, -48h, DragEdge::whole, at(10, 0, 1), at(12, 0, 1)},
      {"a short task grows to 15 minutes on an unmoved end", tenMinutes, 0ms, DragEdge::end, at(10), at(10, 15)},
      {"a short task grows to 15 minutes on an unmoved start", tenMinutes, 0ms, DragEdge::start, at(9, 55), at(10, 10)},
  };
  for (const Case& c : cases) {
    const auto [start, end] = applyDrag(c.todo, c.delta, c.edge);
    EXPECT_EQ(start, c.start) << c.name;
    EXPECT_EQ(end, c.end) << c.name;
  }
}

}  // namespace
}  // namespace vellora::test
