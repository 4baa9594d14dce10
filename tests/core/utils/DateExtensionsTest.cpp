#include <gtest/gtest.h>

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

}  // namespace
