/*
 * Checks how dragging a task's bar becomes new times for the task. A drag goes through begin(),
 * any number of update() calls and then end(), which returns the move to write, or cancel(), which
 * returns none. After end() the drag object keeps the new times as a preview, and shownTimes()
 * answers with them in place of the task's own. The later tests follow that preview: a second drag
 * starts from it, and deliveries, failed writes or a new grouping may remove it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "TaskRow.h"
#include "features/timeline/presentation/TimelineDrag.h"

namespace vellora::test {
namespace {

// The tests run with TZ=Europe/Berlin.
QDateTime at(int d, int h = 0, int min = 0) { return QDateTime(QDate(2025, 5, d), QTime(h, min), Qt::LocalTime); }

// A week on 672 px: 96 px a day, one-hour steps.
constexpr double kWeek = 96;

// Each task made here has id 1, the id by which drags() and dropPreview() are asked about it
// below.
Todo task(QDateTime start, QDateTime end) { return test::TaskRow(1).during(std::move(start), std::move(end)); }

const Todo kTask = task(at(14, 10), at(14, 12));

TEST(TimelineDragTest, AFinishedDragMovesByWholeSteps) {
  struct Case {
    const char* name;
    // Where the press lands within the bar and how wide the bar is, both in pixels. Together with
    // touch they decide which part is held: 20 of 100 px is the start handle for a finger but the
    // middle for a mouse.
    double x, width;
    bool touch;
    // Each entry is the distance from the press, not from the entry before. An hour is 96 / 24 = 4
    // px, so 96 followed by -4 ends one hour early, not 23 hours late.
    std::vector<double> moves;
    // The times end() should hand back, or nothing. The 15-minute minimum wins over the hour
    // steps: -300 px would take the end back 75 hours, far before the start, so it stops at 10:15.
    std::optional<std::pair<QDateTime, QDateTime>> written;
  } const cases[] = {
      {"the middle moves the whole bar, 2.5 hours snap to 3", 40, 100, false, {10}, {{at(14, 13), at(14, 15)}}},
      {"the last position counts", 40, 100, false, {96, -4}, {{at(14, 9), at(14, 11)}}},
      {"the end handle resizes the end", 95, 100, false, {8}, {{at(14, 10), at(14, 14)}}},
      {"the start handle resizes the start", 5, 100, false, {-4}, {{at(14, 9), at(14, 12)}}},
      {"a finger's handle is wider", 20, 100, true, {-4}, {{at(14, 9), at(14, 12)}}},
      {"a mouse's is not", 20, 100, false, {-4}, {{at(14, 9), at(14, 11)}}},
      {"an end pulled past the start keeps 15 minutes", 95, 100, false, {-300}, {{at(14, 10), at(14, 10, 15)}}},
      {"back where it began writes nothing", 40, 100, false, {30, 1}, std::nullopt},
      {"not moved writes nothing", 40, 100, false, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    TimelineDrag drag;
    ASSERT_TRUE(drag.begin(kTask, c.x, c.width, c.touch)) << c.name;
    for (const double dx : c.moves) EXPECT_TRUE(drag.update(dx, kWeek)) << c.name;
    // Says whether the pointer was moved, not whether the times changed: 30 px and then 1 px
    // counts as moved, yet 1 px is a quarter of an hour, snaps to zero, and end() returns no move.
    EXPECT_EQ(drag.moved(), !c.moves.empty()) << c.name;
    const std::optional<TimelineMove> move = drag.end();
    EXPECT_FALSE(drag.running()) << c.name;
    ASSERT_EQ(move.has_value(), c.written.has_value()) << c.name;
    // The bar keeps the written times until a delivery brings the task's new times.
    const auto shown = drag.shownTimes(kTask);
    // Without a move there is no preview either, so the bar shows the stored times.
    if (!move) {
      EXPECT_EQ(shown, std::make_pair(kTask.startedAt, kTask.completedAt)) << c.name;
      continue;
    }
    EXPECT_EQ(*move, (TimelineMove{.task = kTask,
                                   .fromStart = kTask.startedAt,
                                   .fromEnd = kTask.completedAt,
                                   .start = c.written->first,
                                   .end = c.written->second}))
        << c.name;
    EXPECT_EQ(shown, *c.written) << c.name;
  }
}

TEST(TimelineDragTest, WhileRunningTheBarShowsTheSnappedTimes) {
  TimelineDrag drag;
  EXPECT_FALSE(drag.update(10, kWeek));  // no drag
  // A press position or width that is not a number starts no drag, so running() stays false below.
  EXPECT_FALSE(drag.begin(kTask, std::nan(""), 100, false));
  EXPECT_FALSE(drag.begin(kTask, 40, std::nan(""), false));
  EXPECT_FALSE(drag.running());
  ASSERT_TRUE(drag.begin(kTask, 40, 100, false));
  EXPECT_TRUE(drag.drags(1));
  EXPECT_FALSE(drag.drags(2));
  EXPECT_FALSE(drag.moved());
  EXPECT_EQ(drag.shownTimes(kTask), std::make_pair(at(14, 10), at(14, 12)));
  EXPECT_TRUE(drag.update(kWeek, kWeek));
  // The refused update leaves the last good position in force: the bar still shows 15 May.
  EXPECT_FALSE(drag.update(std::nan(""), kWeek));
  EXPECT_EQ(drag.shownTimes(kTask), std::make_pair(at(15, 10), at(15, 12)));
  // Another task shows its own times.
  Todo other = task(at(14, 8), at(14, 9));
  // The helper gives id 1, which would make this the dragged task itself.
  other.id = 2;
  EXPECT_EQ(drag.shownTimes(other), std::make_pair(at(14, 8), at(14, 9)));
  // Given up: nothing is written and the bar is back.
  EXPECT_TRUE(drag.cancel());
  // cancel() returns true only if there was a drag to give up, and end() after it has nothing to
  // write.
  EXPECT_FALSE(drag.cancel());
  EXPECT_FALSE(drag.end().has_value());
  EXPECT_EQ(drag.shownTimes(kTask), std::make_pair(at(14, 10), at(14, 12)));
}

TEST(TimelineDragTest, ASecondDragGoesOnFromTheFirstOnesPreview) {
  TimelineDrag drag;
  ASSERT_TRUE(drag.begin(kTask, 40, 100, false));
  (void)drag.update(kWeek, kWeek);
  ASSERT_TRUE(drag.end().has_value());
  // The task passed in still has its stored times on 14 May. The drag starts from the preview on
  // 15 May instead, so one more day leads to 16 May, and the move's fromStart and fromEnd hold the
  // previewed times, not the stored ones.
  ASSERT_TRUE(drag.begin(kTask, 40, 100, false));
  (void)drag.update(kWeek, kWeek);
  const std::optional<TimelineMove> second = drag.end();
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(std::make_pair(second->fromStart, second->fromEnd), std::make_pair(at(15, 10), at(15, 12)));
  EXPECT_EQ(std::make_pair(second->start, second->end), std::make_pair(at(16, 10), at(16, 12)));
}

TEST(TimelineDragTest, APreviewLastsUntilItsTaskChanges) {
  const auto previewed = [] {
    TimelineDrag drag;
    (void)drag.begin(kTask, 40, 100, false);
    (void)drag.update(kWeek, kWeek);
    (void)drag.end();
    // Hands out a drag that has ended, with the task previewed one day later and no delivery yet.
    return drag;
  };
  const std::pair<QDateTime, QDateTime> preview{at(15, 10), at(15, 12)};
  const std::pair<QDateTime, QDateTime> stored{kTask.startedAt, kTask.completedAt};
  Todo renamed = kTask;
  renamed.title = QStringLiteral("Renamed");
  // Its own times equal the preview, so the bar does not jump when the written task arrives.
  const Todo readBack = task(at(15, 10), at(15, 12));
  struct Case {
    const char* name;
    std::function<void(TimelineDrag&)> step;
    // The task shownTimes() is asked about. Once the preview is gone its own times are the answer,
    // so it has to match what the step delivered.
    Todo shownFor;
    std::pair<QDateTime, QDateTime> shown;
  } const cases[] = {
      {"a delivery of the unchanged task", [](TimelineDrag& d) { d.deliver({kTask}); }, kTask, preview},
      {"the write read back", [&](TimelineDrag& d) { d.deliver({readBack}); }, readBack, preview},
      {"another change to the task", [&](TimelineDrag& d) { d.deliver({renamed}); }, renamed, stored},
      {"the task left the window", [](TimelineDrag& d) { d.deliver({}); }, kTask, stored},
      {"while dragged again it stays",
       [](TimelineDrag& d) {
         (void)d.begin(kTask, 40, 100, false);
         // The same empty delivery drops the preview in the case above. Here a drag of the task is
         // running, so the preview survives and shows again once that drag is cancelled.
         d.deliver({});
         (void)d.cancel();
       },
       kTask, preview},
      {"its write failed", [&](TimelineDrag& d) { d.dropPreview(1, preview.first, preview.second); }, kTask, stored},
      {"a failed write of other times", [&](TimelineDrag& d) { d.dropPreview(1, at(20), at(21)); }, kTask, preview},
      {"another grouping", [](TimelineDrag& d) { d.forgetPreviews(); }, kTask, stored},
  };
  for (const Case& c : cases) {
    // A new drag for each case, since most steps change or remove the preview.
    TimelineDrag drag = previewed();
    c.step(drag);
    EXPECT_EQ(drag.shownTimes(c.shownFor), c.shown) << c.name;
  }
}

}  // namespace
}  // namespace vellora::test
