/*
 * Checks which stretch of time the timeline loads for the span in view, and when it has to load
 * again. The span is reduced to a key of bucket size, first day of the bucket, project and the
 * choice of all projects, and the window is worked out from that key alone. Small moves and zooms
 * leave the key as it is, so follow starts a new query only when the key differs from the last
 * one.
 */
#include <gtest/gtest.h>

#include "features/timeline/presentation/TimelineReadWindow.h"

namespace vellora::test {
namespace {

constexpr qint64 kDay = 86'400'000;

// Days since the epoch as a time, in UTC: buckets are counted in whole UTC days.
QDateTime day(qint64 days, qint64 hours = 0) { return QDateTime::fromMSecsSinceEpoch(days * kDay + hours * 3'600'000); }

TEST(TimelineReadWindowTest, KeysAndWindowsOfSpans) {
  struct Case {
    const char* name;
    double days;
    QDateTime start;
    // The bucket is the smallest power of two that holds the days in view: 7 gives 8, 8.01 gives
    // 16, a quarter day gives 1. Its first day is rounded down to a multiple of that size, also
    // below zero, where day -1 falls into the bucket from -8.
    TimelineReadWindow::Key key;
    // The window adds one bucket on each side: for size 8 and first day 20000 it runs from 19992
    // to 20016.
    QDateTime from, to;
  } const cases[] = {
      {"a week in buckets of 8 days", 7, day(20'001, 5), {8, 20'000, 3, false}, day(19'992), day(20'016)},
      {"the bucket's first day", 7, day(20'000), {8, 20'000, 3, false}, day(19'992), day(20'016)},
      {"the bucket's last hour", 7, day(20'007, 23), {8, 20'000, 3, false}, day(19'992), day(20'016)},
      {"the next bucket", 7, day(20'008), {8, 20'008, 3, false}, day(20'000), day(20'024)},
      {"just over 8 days doubles the bucket", 8.01, day(20'001), {16, 20'000, 3, false}, day(19'984), day(20'032)},
      {"a quarter of a day: buckets of a day", 0.25, day(20'001, 12), {1, 20'001, 3, false}, day(20'000), day(20'003)},
      {"before the epoch rounds down", 7, day(-1, 12), {8, -8, 3, false}, day(-16), day(8)},
  };
  for (const Case& c : cases) {
    const TimelineReadWindow::Key key = TimelineReadWindow::keyOf(c.days, c.start.toMSecsSinceEpoch(), 3, false);
    EXPECT_EQ(key, c.key) << c.name;
    const auto [from, to] = TimelineReadWindow::windowOf(key);
    EXPECT_EQ(from, c.from) << c.name;
    EXPECT_EQ(to, c.to) << c.name;
  }
  // The project and the choice of every project are part of the key.
  EXPECT_EQ(TimelineReadWindow::keyOf(7, day(20'001).toMSecsSinceEpoch(), 4, true),
            (TimelineReadWindow::Key{8, 20'000, 4, true}));
}

TEST(TimelineReadWindowTest, QueriesOnlyWhenTheKeyChanges) {
  TimelineReadWindow window;
  EXPECT_FALSE(window.key().has_value());
  // The steps share one window and build on each other, so their order matters, and queries is the
  // running total. Day 20006 lies in the bucket from 20000 for size 8 and for size 16 alike; there
  // only the size makes the key new.
  struct Step {
    const char* name;
    double days;
    QDateTime start;
    bool all;
    int queries;
  } const steps[] = {
      {"the first span", 7, day(20'001), false, 1},
      {"a move inside the bucket", 7, day(20'006, 7), false, 1},
      {"a zoom within the bucket size", 7.5, day(20'006, 7), false, 1},
      // The same first day, but the wider window is not loaded yet.
      {"a zoom to another bucket size", 12, day(20'006, 7), false, 2},
      {"into the next bucket", 12, day(20'016), false, 3},
      {"every project", 12, day(20'016), true, 4},
  };
  for (const Step& s : steps) {
    window.follow(nullptr, s.days, s.start.toMSecsSinceEpoch(), 3, s.all);
    EXPECT_EQ(window.queryCount(), s.queries) << s.name;
    EXPECT_EQ(window.key(), TimelineReadWindow::keyOf(s.days, s.start.toMSecsSinceEpoch(), 3, s.all)) << s.name;
  }
}

}  // namespace
}  // namespace vellora::test
