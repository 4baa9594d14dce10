#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "features/timeline/presentation/TimelineSpan.h"

namespace vellora::test {
namespace {

// The tests run with TZ=Europe/Berlin.
QDateTime at(int d, int h = 0, int min = 0) { return QDateTime(QDate(2025, 5, d), QTime(h, min), Qt::LocalTime); }
const QDateTime kNow = at(14, 10, 30);
constexpr double kDay = 86'400'000;
const double kInfinity = std::numeric_limits<double>::infinity();

// A week on 700 px at kNow.
TimelineSpan week() {
  TimelineSpan span;
  span.setClock([] { return kNow; });
  (void)span.setWidth(700);
  return span;
}

double timeAt(const TimelineSpan& span, double x) {
  return double(span.startMs()) + x / span.width() * span.days() * kDay;
}

TEST(TimelineSpanTest, PresetsStartAtTodaysDefault) {
  struct Case {
    TimelineZoom zoom;
    double days;
    QDateTime start;
  } const cases[] = {
      {TimelineZoom::day, 1, at(14)},     // today's midnight
      {TimelineZoom::week, 7, at(13)},    // a day before it
      {TimelineZoom::month, 30, at(11)},  // three days before it
  };
  for (const Case& c : cases) {
    TimelineSpan span = week();
    (void)span.pageBy(3);
    span.pickPreset(c.zoom);
    EXPECT_EQ(span.days(), c.days) << c.days;
    EXPECT_EQ(span.startMs(), c.start.toMSecsSinceEpoch()) << c.days;
    EXPECT_EQ(span.preset(), c.zoom) << c.days;
    // A page moves by the visible span in elapsed time (two months back cross a daylight-saving change); Today
    // goes back and keeps the days.
    EXPECT_TRUE(span.pageBy(-2));
    EXPECT_EQ(span.startMs(), c.start.toMSecsSinceEpoch() - 2 * qint64(c.days * kDay)) << c.days;
    EXPECT_TRUE(span.showToday());
    EXPECT_FALSE(span.showToday());
    EXPECT_EQ(span.startMs(), c.start.toMSecsSinceEpoch()) << c.days;
    EXPECT_EQ(span.days(), c.days) << c.days;
  }
  // A restored zoom starts at its own preset's default.
  TimelineSpan span = week();
  span.restore(12.5);
  EXPECT_EQ(span.days(), 12.5);
  EXPECT_EQ(span.startMs(), at(13).toMSecsSinceEpoch());
}

TEST(TimelineSpanTest, ZoomKeepsTheTimeUnderThePointer) {
  TimelineSpan span = week();
  for (const double x : {0.0, 123.0, 350.0, 700.0}) {
    const double before = timeAt(span, x);
    EXPECT_TRUE(span.zoomBy(1.7, x));
    EXPECT_NEAR(timeAt(span, x), before, 1) << x;
    EXPECT_TRUE(span.zoomBy(1 / 1.3, x));
    EXPECT_NEAR(timeAt(span, x), before, 1) << x;
  }
}

TEST(TimelineSpanTest, PanFollowsThePointer) {
  TimelineSpan span = week();
  const qint64 start = span.startMs();
  // 100 px a day: a pointer moved 50 px right shows half a day earlier.
  EXPECT_TRUE(span.pan(50));
  EXPECT_EQ(span.startMs(), start - qint64(kDay / 2));
  EXPECT_TRUE(span.pan(-50));
  EXPECT_EQ(span.startMs(), start);
}

TEST(TimelineSpanTest, PinchZoomsByTheChangeSinceTheLastUpdate) {
  TimelineSpan span = week();
  span.pinchStarted();
  EXPECT_TRUE(span.pinchUpdated(2, 0));
  EXPECT_DOUBLE_EQ(span.days(), 3.5);
  EXPECT_TRUE(span.pinchUpdated(4, 0));  // twice the last scale: half the days again
  EXPECT_DOUBLE_EQ(span.days(), 1.75);
  EXPECT_FALSE(span.pinchUpdated(4, 0));
  // A new pinch counts from 1 again.
  span.pinchStarted();
  EXPECT_TRUE(span.pinchUpdated(0.5, 0));
  EXPECT_DOUBLE_EQ(span.days(), 3.5);
}

TEST(TimelineSpanTest, MovesThatChangeNothing) {
  struct Case {
    const char* name;
    std::function<void(TimelineSpan&)> before;
    std::function<bool(TimelineSpan&)> move;
  } const cases[] = {
      {"a zoom by zero", {}, [](TimelineSpan& s) { return s.zoomBy(0, 100); }},
      {"a negative zoom", {}, [](TimelineSpan& s) { return s.zoomBy(-2, 100); }},
      {"a zoom by NaN", {}, [](TimelineSpan& s) { return s.zoomBy(std::nan(""), 100); }},
      {"an infinite zoom", {}, [](TimelineSpan& s) { return s.zoomBy(kInfinity, 100); }},
      {"a zoom at NaN", {}, [](TimelineSpan& s) { return s.zoomBy(2, std::nan("")); }},
      {"a zoom in at the lower limit", [](TimelineSpan& s) { (void)s.zoomBy(1000, 100); },
       [](TimelineSpan& s) { return s.zoomBy(2, 100); }},
      {"a zoom out at the upper limit", [](TimelineSpan& s) { (void)s.zoomBy(0.001, 100); },
       [](TimelineSpan& s) { return s.zoomBy(0.5, 100); }},
      {"a zoom without width", [](TimelineSpan& s) { (void)s.setWidth(0); },
       [](TimelineSpan& s) { return s.zoomBy(0.5, 100); }},
      {"a pan without width", [](TimelineSpan& s) { (void)s.setWidth(0); }, [](TimelineSpan& s) { return s.pan(40); }},
      {"a pan by NaN", {}, [](TimelineSpan& s) { return s.pan(std::nan("")); }},
      {"a pinch of scale zero", {}, [](TimelineSpan& s) { return s.pinchUpdated(0, 100); }},
      {"a pinch of scale NaN", {}, [](TimelineSpan& s) { return s.pinchUpdated(std::nan(""), 100); }},
      {"a page by zero", {}, [](TimelineSpan& s) { return s.pageBy(0); }},
      {"the same width", {}, [](TimelineSpan& s) { return s.setWidth(700); }},
      {"a negative width", {}, [](TimelineSpan& s) { return s.setWidth(-1); }},
      {"an infinite width", {}, [](TimelineSpan& s) { return s.setWidth(kInfinity); }},
  };
  for (const Case& c : cases) {
    TimelineSpan span = week();
    if (c.before) c.before(span);
    const double days = span.days();
    const qint64 start = span.startMs();
    const double width = span.width();
    EXPECT_FALSE(c.move(span)) << c.name;
    EXPECT_EQ(span.days(), days) << c.name;
    EXPECT_EQ(span.startMs(), start) << c.name;
    EXPECT_EQ(span.width(), width) << c.name;
  }
}

TEST(TimelineSpanTest, ZoomStopsAtItsLimits) {
  TimelineSpan span = week();
  EXPECT_TRUE(span.zoomBy(1000, 100));
  EXPECT_EQ(span.days(), TimelineScale::kMinDays);
  EXPECT_TRUE(span.zoomBy(0.0001, 100));
  EXPECT_EQ(span.days(), TimelineScale::kMaxDays);
  EXPECT_EQ(span.preset(), TimelineZoom::month);
  EXPECT_EQ(span.endMs() - span.startMs(), qint64(90 * kDay));
}

}  // namespace
}  // namespace vellora::test
