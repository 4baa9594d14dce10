#include <gtest/gtest.h>

#include "ScopedTimeZone.h"
#include "core/utils/DateExtensions.h"

using namespace vellora;

namespace {

// The tests run with TZ=Europe/Berlin: clocks go from 02:00 to 03:00 on 2024-03-31.
QDateTime local(int year, int month, int day, int hour, int minute) {
  return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime);
}

struct DayCase {
  const char* name;
  QDateTime now;
  QDateTime value;
  bool today;
  bool tomorrow;
  bool yesterday;
};

class DateExtensionsTest : public ::testing::TestWithParam<DayCase> {};

TEST_P(DateExtensionsTest, ComparesLocalCalendarDays) {
  const DayCase& c = GetParam();
  EXPECT_EQ(DateExtensions::isToday(c.value, c.now), c.today);
  EXPECT_EQ(DateExtensions::isTomorrow(c.value, c.now), c.tomorrow);
  EXPECT_EQ(DateExtensions::isYesterday(c.value, c.now), c.yesterday);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DateExtensionsTest,
    ::testing::Values(DayCase{"SameDay", local(2024, 5, 3, 12, 0), local(2024, 5, 3, 0, 0), true, false, false},
                      DayCase{"PreviousEveningJustAfterMidnight", local(2024, 5, 3, 0, 5), local(2024, 5, 2, 22, 0),
                              false, false, true},
                      DayCase{"NextMorning", local(2024, 5, 3, 23, 55), local(2024, 5, 4, 6, 0), false, true, false},
                      // The same instant written in UTC still counts by its local day.
                      DayCase{"UtcInstantOfTheLocalDay", local(2024, 5, 3, 12, 0), local(2024, 5, 3, 1, 0).toUTC(),
                              true, false, false},
                      // 23:30 CET + 24 h is 00:30 CEST on 1 April: the next calendar day (31 March) is not "tomorrow".
                      DayCase{"SpringForwardSkipsTheNextDay", local(2024, 3, 30, 23, 30), local(2024, 3, 31, 12, 0),
                              false, false, false},
                      DayCase{"SpringForwardTomorrowIsTwoDaysOn", local(2024, 3, 30, 23, 30), local(2024, 4, 1, 8, 0),
                              false, true, false},
                      // 00:30 CEST - 24 h is 23:30 CET on 30 March: the previous calendar day is not "yesterday".
                      DayCase{"SpringForwardYesterdayIsTwoDaysBack", local(2024, 4, 1, 0, 30),
                              local(2024, 3, 30, 20, 0), false, false, true},
                      DayCase{"SpringForwardSkipsThePreviousDay", local(2024, 4, 1, 0, 30), local(2024, 3, 31, 20, 0),
                              false, false, false},
                      DayCase{"InvalidValue", local(2024, 5, 3, 12, 0), QDateTime(), false, false, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(DateExtensionsDefaultClockTest, UsesTheCurrentTime) {
  const QDateTime now = QDateTime::currentDateTime();
  // Noon keeps the check away from midnight whatever the moment the test runs.
  const QDateTime noon(now.date(), QTime(12, 0), Qt::LocalTime);
  EXPECT_TRUE(DateExtensions::isToday(noon));
  EXPECT_FALSE(DateExtensions::isToday(noon.addDays(2)));
}

// Days around daylight-saving changes, several of them at midnight. `start` is the day's first instant in UTC;
// the day lasts `hours` until the next day's first instant.
struct ZoneDayCase {
  const char* name;
  const char* zone;
  QDate day;
  const char* start;
  double hours;
};

class LocalDayBoundsTest : public ::testing::TestWithParam<ZoneDayCase> {};

TEST_P(LocalDayBoundsTest, ADayRunsFromItsFirstInstantToTheNextDays) {
  const ZoneDayCase& c = GetParam();
  const test::ScopedTimeZone zone(c.zone);
  const QDateTime start = startOfLocalDay(c.day);
  const QDateTime end = endOfLocalDay(c.day);
  ASSERT_TRUE(start.isValid());
  ASSERT_TRUE(end.isValid());
  EXPECT_EQ(start.toUTC().toString(Qt::ISODate), QString::fromLatin1(c.start));
  EXPECT_EQ(start.secsTo(end), qint64(c.hours * 3600));
  EXPECT_EQ(end, startOfLocalDay(c.day.addDays(1)));
  // Both ends, one second in and one second out; a skipped day holds no instant at all.
  EXPECT_EQ(dateTimeInRange(start, c.day, c.day), c.hours > 0);
  EXPECT_EQ(dateTimeInRange(end.addSecs(-1), c.day, c.day), c.hours > 0);
  EXPECT_FALSE(dateTimeInRange(start.addSecs(-1), c.day, c.day));
  EXPECT_FALSE(dateTimeInRange(end, c.day, c.day));
  EXPECT_TRUE(dateTimeInRange(end, c.day, c.day.addDays(2)));  // the next day may be a skipped one
}

INSTANTIATE_TEST_SUITE_P(
    Zones, LocalDayBoundsTest,
    ::testing::Values(
        // Clocks go from 24:00 to 01:00: the day starts at 01:00.
        ZoneDayCase{"SantiagoSpringForward", "America/Santiago", QDate(2026, 9, 6), "2026-09-06T04:00:00Z", 23},
        ZoneDayCase{"SantiagoDayBefore", "America/Santiago", QDate(2026, 9, 5), "2026-09-05T04:00:00Z", 24},
        ZoneDayCase{"SantiagoFallBack", "America/Santiago", QDate(2026, 4, 4), "2026-04-04T03:00:00Z", 25},
        // 30 December 2011 never happened in Samoa: it starts where 31 December does, and lasts nothing.
        ZoneDayCase{"ApiaSkippedDay", "Pacific/Apia", QDate(2011, 12, 30), "2011-12-30T10:00:00Z", 0},
        ZoneDayCase{"ApiaDayBefore", "Pacific/Apia", QDate(2011, 12, 29), "2011-12-29T10:00:00Z", 24},
        ZoneDayCase{"BeirutSpringForward", "Asia/Beirut", QDate(2026, 3, 29), "2026-03-28T22:00:00Z", 23},
        ZoneDayCase{"BeirutFallBack", "Asia/Beirut", QDate(2026, 10, 24), "2026-10-23T21:00:00Z", 25},
        ZoneDayCase{"BerlinSpringForward", "Europe/Berlin", QDate(2026, 3, 29), "2026-03-28T23:00:00Z", 23},
        ZoneDayCase{"BerlinFallBack", "Europe/Berlin", QDate(2026, 10, 25), "2026-10-24T22:00:00Z", 25},
        // Half-hour changes.
        ZoneDayCase{"LordHoweSpringForward", "Australia/Lord_Howe", QDate(2026, 10, 4), "2026-10-03T13:30:00Z", 23.5},
        ZoneDayCase{"LordHoweFallBack", "Australia/Lord_Howe", QDate(2026, 4, 5), "2026-04-04T13:00:00Z", 24.5}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
