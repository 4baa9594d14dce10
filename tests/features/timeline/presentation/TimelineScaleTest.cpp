#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>

#include "ScopedTimeZone.h"
#include "features/timeline/presentation/TimelineScale.h"

namespace vellora::test {
namespace {

using namespace std::chrono_literals;
namespace Scale = TimelineScale;

// The tests run with TZ=Europe/Berlin: clocks go forward on 2025-03-30 (02:00 -> 03:00) and back on 2025-10-26
// (03:00 -> 02:00).
QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

TEST(TimelineScaleTest, BucketsPresetsAndSteps) {
  for (const auto& [days, bucket] :
       std::vector<std::pair<double, int>>{{7, 8}, {8, 8}, {8.01, 16}, {0.25, 1}, {90, 128}})
    EXPECT_EQ(Scale::bucketDays(days), bucket) << days;
  for (const auto& [days, preset] : std::vector<std::pair<double, TimelineZoom>>{
           {2.9, TimelineZoom::day}, {3, TimelineZoom::week}, {14.9, TimelineZoom::week}, {15, TimelineZoom::month}})
    EXPECT_EQ(Scale::presetOf(days), preset) << days;
  for (const auto& [p, step] : std::vector<std::pair<double, std::chrono::milliseconds>>{
           {1000, 15min}, {600, 15min}, {599, 1h}, {96, 1h}, {90, 1h}, {89.9, 24h}, {1000.0 / 30, 24h}})
    EXPECT_EQ(Scale::dragStep(p), step) << p;
}

TEST(TimelineScaleTest, HandlesByPointerKind) {
  struct Case {
    double x, width;
    bool touch;
    DragEdge edge;
  } const cases[] = {
      {12, 20, false, DragEdge::end},    // 12 >= 20 - 10
      {5, 20, false, DragEdge::whole},   // no start handle on 20 px
      {5, 100, false, DragEdge::start},  // mouse handles are 10 px
      {95, 100, false, DragEdge::end},   {50, 100, false, DragEdge::whole},
      {20, 100, true, DragEdge::start},                                    // a finger gets 24 px
      {80, 100, true, DragEdge::end},    {20, 70, true, DragEdge::whole},  // no start handle below 72 px for a finger
      {20, 100, false, DragEdge::whole},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Scale::grabEdge(c.x, c.width, c.touch), c.edge) << c.x << " of " << c.width << " touch " << c.touch;
  EXPECT_TRUE(Scale::resizeCursorAt(95, 100));
  EXPECT_FALSE(Scale::resizeCursorAt(5, 30));
}

TEST(TimelineScaleTest, ZoomTextRoundTripsInEveryLocale) {
  // A locale with a decimal comma must not change the stored text or how it is read.
  const QLocale previous;
  QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
  std::setlocale(LC_ALL, "ru_RU.UTF-8");
  for (const auto& [days, text] : std::vector<std::pair<double, const char*>>{
           {7, "7.0"}, {0.25, "0.25"}, {12.5, "12.5"}, {90, "90.0"}, {1.0 / 3, "0.3333333333333333"}}) {
    EXPECT_EQ(Scale::zoomText(days), QString::fromLatin1(text));
    EXPECT_EQ(Scale::parseZoom(Scale::zoomText(days)), days);
  }
  struct Case {
    const char* text;
    std::optional<double> days;
  } const cases[] = {
      {"week", 7},           {"day", 1},    {"month", 30},         {"abc", std::nullopt}, {"1000", 90},
      {"0.1", 0.25},         {"-3", 0.25},  {"nan", std::nullopt}, {"inf", std::nullopt}, {"", std::nullopt},
      {"7,5", std::nullopt}, {"1e999", 90}, {"12.5", 12.5},
  };
  for (const Case& c : cases) EXPECT_EQ(Scale::parseZoom(QString::fromLatin1(c.text)), c.days) << c.text;
  std::setlocale(LC_ALL, "C");
  QLocale::setDefault(previous);
}

std::vector<QDateTime> timesOf(const std::vector<Scale::Tick>& ticks) {
  std::vector<QDateTime> times;
  for (const Scale::Tick& tick : ticks) times.push_back(tick.time);
  return times;
}

TEST(TimelineScaleTest, TickStepsAndLabelsOnAThousandPixels) {
  struct Case {
    const char* name;
    double days;
    int hours;
  } const cases[] = {{"six hours", 0.25, 1}, {"a week", 7, 12}, {"a month", 30, 48}, {"ninety days", 90, 168}};
  for (const Case& c : cases) EXPECT_EQ(Scale::tickHours(1000 / c.days), c.hours) << c.name;

  // A week from a Wednesday 10:00: midnights "E d", noons "Hm"; the first tick is at most one step early.
  const QDateTime from = at(2025, 5, 7, 10);
  const std::vector<Scale::Tick> week = Scale::ticks(from, from.addDays(7), 1000.0 / 7);
  ASSERT_FALSE(week.empty());
  EXPECT_EQ(week[0].time, at(2025, 5, 7, 0));
  EXPECT_EQ(week[0].label, Scale::TickLabel::weekdayDay);
  EXPECT_TRUE(week[0].midnight);
  EXPECT_EQ(week[1].time, at(2025, 5, 7, 12));
  EXPECT_EQ(week[1].label, Scale::TickLabel::hourMinute);
  EXPECT_FALSE(week[1].midnight);

  // Ninety days: weekly ticks on Mondays, "MMMd".
  const std::vector<Scale::Tick> quarter = Scale::ticks(from, from.addDays(90), 1000.0 / 90);
  ASSERT_GE(quarter.size(), 13u);
  EXPECT_EQ(quarter[0].time, at(2025, 5, 5));
  for (const Scale::Tick& tick : quarter) {
    EXPECT_EQ(tick.time.date().dayOfWeek(), Qt::Monday);
    EXPECT_EQ(tick.label, Scale::TickLabel::monthDay);
  }
}

TEST(TimelineScaleTest, TicksKeepMovingAcrossDaylightSavingChanges) {
  // Hourly ticks over both change days: the wall-clock hours that exist, each once, and the loop ends.
  const std::vector<QDateTime> spring = timesOf(Scale::ticks(at(2025, 3, 30, 0), at(2025, 3, 30, 5), 1000 / 0.25));
  std::vector<int> springHours;
  for (const QDateTime& t : spring) springHours.push_back(t.time().hour());
  EXPECT_EQ(springHours, (std::vector<int>{0, 1, 3, 4}));

  const QDateTime autumnFrom = at(2025, 10, 26, 0);
  const std::vector<QDateTime> autumn = timesOf(Scale::ticks(autumnFrom, autumnFrom.addSecs(6 * 3600), 1000 / 0.25));
  ASSERT_GE(autumn.size(), 5u);
  for (std::size_t i = 1; i < autumn.size(); ++i) EXPECT_LT(autumn[i - 1], autumn[i]);

  // Three-hour steps over the spring night: 00, 03, 06 (02:00 does not exist, but no step is skipped twice).
  const std::vector<QDateTime> threes = timesOf(Scale::ticks(at(2025, 3, 30, 0), at(2025, 3, 30, 10), 1000.0 / 1.5));
  ASSERT_GE(threes.size(), 3u);
  EXPECT_EQ(threes[1], at(2025, 3, 30, 3));
  for (std::size_t i = 1; i < threes.size(); ++i) EXPECT_LT(threes[i - 1], threes[i]);

  // Daily and weekly ticks stay on midnights across both changes.
  for (const auto& [from, days] :
       std::vector<std::pair<QDateTime, double>>{{at(2025, 3, 28), 10}, {at(2025, 10, 24), 10}, {at(2025, 3, 1), 90}}) {
    for (const Scale::Tick& tick : Scale::ticks(from, from.addDays(qint64(days)), 1000 / days)) {
      EXPECT_EQ(tick.time.time(), QTime(0, 0)) << tick.time.toString(Qt::ISODate).toStdString();
      EXPECT_TRUE(tick.midnight);
    }
  }
  // Weekly labels hold across the 167-hour spring week.
  for (const Scale::Tick& tick : Scale::ticks(at(2025, 3, 24), at(2025, 4, 30), 1000.0 / 90))
    EXPECT_EQ(tick.label, Scale::TickLabel::monthDay);
}

// Ticks in zones whose days start at 01:00 (Santiago, Beirut), that skipped a whole day (Apia) or change by half
// an hour (Lord Howe): each tick stands on its own date and hour, the first of each day marks and labels the day.
TEST(TimelineScaleTest, TicksStandOnTheirDateAndHourInEveryZone) {
  struct Case {
    const char* zone;
    QDate from;
    int days;
    double pixelsPerDay;
    std::vector<const char*> ticks;  // local "MM-dd HH:mm", "+" where a day starts
  } const cases[] = {
      {"America/Santiago",
       {2026, 9, 5},
       3,
       1000.0 / 7,
       {"09-05 00:00+", "09-05 12:00", "09-06 01:00+", "09-06 12:00", "09-07 00:00+", "09-07 12:00"}},
      {"America/Santiago", {2026, 9, 4}, 4, 100, {"09-04 00:00+", "09-05 00:00+", "09-06 01:00+", "09-07 00:00+"}},
      {"Pacific/Apia",
       {2011, 12, 29},
       4,
       1000.0 / 7,
       {"12-29 00:00+", "12-29 12:00", "12-31 00:00+", "12-31 12:00", "01-01 00:00+", "01-01 12:00"}},
      {"Asia/Beirut", {2026, 3, 28}, 2, 1000.0 / 7, {"03-28 00:00+", "03-28 12:00", "03-29 01:00+", "03-29 12:00"}},
      {"Europe/Berlin", {2026, 3, 29}, 1, 1000.0 / 3, {"03-29 00:00+", "03-29 06:00", "03-29 12:00", "03-29 18:00"}},
      {"Australia/Lord_Howe",
       {2026, 10, 4},
       1,
       1000.0 / 0.25,
       {"10-04 00:00+", "10-04 01:00", "10-04 03:00", "10-04 04:00", "10-04 05:00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    const ScopedTimeZone zone(c.zone);
    const QDateTime from = c.from.startOfDay();
    // The hourly case covers five hours (05:30 on a clock that skipped half an hour).
    const QDateTime to = c.pixelsPerDay > 1000 ? from.addSecs(5 * 3600) : from.addDays(c.days);
    std::vector<std::string> shown;
    for (const Scale::Tick& tick : Scale::ticks(from, to, c.pixelsPerDay)) {
      shown.push_back(tick.time.toString(QStringLiteral("MM-dd HH:mm")).toStdString() + (tick.midnight ? "+" : ""));
      const bool hourly = Scale::tickHours(c.pixelsPerDay) < 24;
      EXPECT_EQ(tick.label, hourly && !tick.midnight ? Scale::TickLabel::hourMinute : Scale::TickLabel::weekdayDay)
          << shown.back();
    }
    EXPECT_EQ(shown, std::vector<std::string>(c.ticks.begin(), c.ticks.end()));
  }
}

TEST(TimelineScaleTest, NoTicksWithoutAWidth) {
  EXPECT_TRUE(Scale::ticks(at(2025, 5, 1), at(2025, 5, 8), 0).empty());
  EXPECT_TRUE(Scale::ticks(at(2025, 5, 1), at(2025, 5, 8), std::nan("")).empty());
}

}  // namespace
}  // namespace vellora::test
