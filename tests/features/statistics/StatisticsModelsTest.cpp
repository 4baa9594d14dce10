/*
 * Checks the statistics screen from the counting of tasks per day up to the loaded screen. Tasks
 * become counts per local day of one year, a count becomes a colour, and month blocks place the
 * days in columns of weeks. A separate synchroniser keeps the list of years and the strip of year
 * chips on the same year by sending scroll requests. The screen tests join these parts over a
 * scripted repository: it records each query, the test answers it, and announced events then patch
 * the list. Dates are local times, so the expected days depend on the time zone of the process.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <cmath>
#include <limits>
#include <random>

#include "TaskRow.h"
#include "TestHelpers.h"
#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "fakes/FakeLocaleStorage.h"
#include "fakes/FakeProjectRepository.h"
#include "fakes/RecordingAnalytics.h"
#include "fakes/ScriptedTodoRepository.h"
#include "fakes/TaskStatesScope.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/statistics/presentation/HeatMapColor.h"
#include "features/statistics/presentation/HeatMapCounts.h"
#include "features/statistics/presentation/HeatMapMonthModel.h"
#include "features/statistics/presentation/StatisticsScreenModel.h"
#include "features/statistics/presentation/YearScrollSynchronizer.h"
#include "features/todo/notifiers/TodoProviders.h"

namespace vellora::test {
namespace {

// Tests run in Europe/Berlin: clocks go forward on 30 March 2025 (02:00 -> 03:00) and back on 26 October
// (03:00 -> 02:00).
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0) {
  return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime);
}

Todo task(std::int64_t id, QDateTime start, QDateTime end) {
  // Project 1 is the one the screen tests make active, so these tasks belong to the screen's list
  // unless a test changes their project.
  return test::TaskRow(id).during(std::move(start), std::move(end)).inProject(1);
}

// The days of `counts` with at least one task, as first day, last day and how many.
struct CountedDays {
  // The default value, two invalid dates and 0 days, stands for no counted day; the cases write it
  // as {}.
  QDate first, last;
  int days = 0;
  friend bool operator==(const CountedDays&, const CountedDays&) = default;
};
std::ostream& operator<<(std::ostream& out, const CountedDays& d) {
  return out << d.first.toString(Qt::ISODate).toStdString() << ".." << d.last.toString(Qt::ISODate).toStdString()
             << " (" << d.days << " days)";
}
CountedDays countedDays(const HeatMapCounts& counts) {
  CountedDays result;
  // Ends when the next day falls into another year, so leap years need no special case. Comparing
  // the number of days with the first and last one also reveals a gap between them.
  for (QDate day(counts.year(), 1, 1); day.year() == counts.year(); day = day.addDays(1)) {
    if (counts.on(day) == 0) continue;
    if (!result.first.isValid()) result.first = day;
    result.last = day;
    ++result.days;
  }
  return result;
}

// ---- Day counts.

TEST(HeatMapCountsTest, ATaskCountsOnEveryLocalDayFromItsStartDayToItsEndDayWithinTheYear) {
  // Both end days count, however short the part of the task on them: 25 October 23:00 to 27
  // October 00:00 touches three days. Days outside 2025 are cut off, so 15 December 2024 to 10
  // January 2025 leaves ten. Counting by UTC days would fail on 31 March, whose first half hour in
  // Berlin is 22:00 to 22:30 UTC on the 30th.
  const struct {
    const char* name;
    QDateTime start, end;
    CountedDays expected;
  } cases[] = {
      {"late evening to early morning three days on",
       at(2025, 1, 30, 22),
       at(2025, 2, 2, 1),
       {QDate(2025, 1, 30), QDate(2025, 2, 2), 4}},
      {"from the year before: only its days in this year",
       at(2024, 12, 15, 9),
       at(2025, 1, 10, 18),
       {QDate(2025, 1, 1), QDate(2025, 1, 10), 10}},
      {"over the whole year: every day", at(2024, 6, 1), at(2026, 6, 1), {QDate(2025, 1, 1), QDate(2025, 12, 31), 365}},
      {"into the next year", at(2025, 12, 30, 8), at(2026, 1, 3, 8), {QDate(2025, 12, 30), QDate(2025, 12, 31), 2}},
      {"ends the day before it starts: no day", at(2025, 3, 5, 9), at(2025, 3, 4, 9), {}},
      {"another year: no day", at(2026, 2, 1, 9), at(2026, 2, 3, 9), {}},
      // Around the daylight-saving changes a day is 23 or 25 hours long, and its first hours lie on the day before
      // in UTC.
      {"on the 23-hour day", at(2025, 3, 30, 1), at(2025, 3, 30, 23, 30), {QDate(2025, 3, 30), QDate(2025, 3, 30), 1}},
      {"first half hour after the 23-hour day",
       at(2025, 3, 31, 0),
       at(2025, 3, 31, 0, 30),
       {QDate(2025, 3, 31), QDate(2025, 3, 31), 1}},
      {"across the spring night",
       at(2025, 3, 29, 23, 30),
       at(2025, 3, 30, 3, 30),
       {QDate(2025, 3, 29), QDate(2025, 3, 30), 2}},
      {"first hour of the 25-hour day",
       at(2025, 10, 26, 0, 10),
       at(2025, 10, 26, 0, 50),
       {QDate(2025, 10, 26), QDate(2025, 10, 26), 1}},
      {"the whole 25-hour day",
       at(2025, 10, 26, 0),
       at(2025, 10, 26, 23, 59),
       {QDate(2025, 10, 26), QDate(2025, 10, 26), 1}},
      {"across the autumn night",
       at(2025, 10, 25, 23),
       at(2025, 10, 27, 0),
       {QDate(2025, 10, 25), QDate(2025, 10, 27), 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Todo> todos{task(1, c.start, c.end)};
    EXPECT_EQ(countedDays(HeatMapCounts::count(2025, todos)), c.expected);
    // The same expectation goes to the plain scan, because the random test below relies on it as
    // the reference.
    EXPECT_EQ(countedDays(HeatMapCounts::countByScanning(2025, todos)), c.expected) << "the reference agrees";
  }
}

TEST(HeatMapCountsTest, OverlappingTasksAddUpAndADayOfAnotherYearCountsNone) {
  // Task 1 covers 28 February to 1 March, tasks 2 and 3 lie on the 29th, so that day has three.
  const HeatMapCounts counts = HeatMapCounts::count(
      2024, {task(1, at(2024, 2, 28, 9), at(2024, 3, 1, 9)), task(2, at(2024, 2, 29, 9), at(2024, 2, 29, 10)),
             task(3, at(2024, 2, 29, 12), at(2024, 2, 29, 13))});
  EXPECT_EQ(counts.days().size(), 366u) << "a leap year";
  EXPECT_EQ(counts.on(QDate(2024, 2, 28)), 1);
  EXPECT_EQ(counts.on(QDate(2024, 2, 29)), 3);
  EXPECT_EQ(counts.on(QDate(2024, 3, 1)), 1);
  EXPECT_EQ(counts.on(QDate(2024, 3, 2)), 0);
  // The same month and day in another year must give 0, not the count stored for 2024.
  EXPECT_EQ(counts.on(QDate(2025, 2, 28)), 0);
}

TEST(HeatMapCountsTest, PrefixSumsGiveTheReferenceCountsOnARandomFixture) {
  // A fixed seed makes the numbers repeatable, so a failure can be run again with the same tasks.
  std::mt19937 random(20250330);
  // The starts reach from before 2024 into 2026, so tasks cross the beginning and the end of the
  // years checked below.
  std::uniform_int_distribution<qint64> startSecond(at(2023, 10, 1).toSecsSinceEpoch(),
                                                    at(2026, 3, 1).toSecsSinceEpoch());
  // Mostly short tasks, some of several weeks, some over a year, and some ending before they start.
  std::uniform_int_distribution<int> kind(0, 9);
  std::uniform_int_distribution<qint64> hours(0, 72), weeks(1, 8), years(1, 2), backwards(1, 96);
  std::vector<Todo> todos;
  for (int i = 1; i <= 400; ++i) {
    const QDateTime start = QDateTime::fromSecsSinceEpoch(startSecond(random)).toLocalTime();
    const int k = kind(random);
    // Of the ten kinds, 0 to 5 last up to 72 hours, 6 and 7 one to eight weeks, 8 one or two
    // years, and 9 ends 1 to 96 hours before it starts. The last must add nothing, even when a
    // difference of day numbers would be negative.
    const qint64 length = k < 6   ? hours(random) * 3600
                          : k < 8 ? weeks(random) * 7 * 86400
                          : k < 9 ? years(random) * 365 * 86400
                                  : -backwards(random) * 3600;
    todos.push_back(task(i, start, start.addSecs(length)));
  }
  for (int year : {2024, 2025, 2026}) {
    SCOPED_TRACE(year);
    // Compares the whole year, so a single wrong day fails the test.
    EXPECT_EQ(HeatMapCounts::count(year, todos), HeatMapCounts::countByScanning(year, todos));
  }
}

// ---- Colours.

TEST(HeatMapColorTest, MovesThreePercentPerTaskAwayFromTheBaseRoundedPerChannelToBlackOrWhiteAt34) {
  const QColor light = QColor::fromRgba(0xFFE9E8E8);
  const QColor dark = QColor::fromRgba(0xFF1E1E1E);
  // A count of 0 or less gives back the base. From 1 on the colour starts at 92, 132, 217, and the
  // base only decides whether it moves to black or to white. At 33 tasks 99 percent of the way is
  // done; 34 would be 102 percent, so the end colour is kept from there on. Three times the
  // largest int does not fit an int, yet that count must still end in black.
  const struct {
    int count;
    QColor base;
    QRgb expected;
  } cases[] = {
      {0, light, 0xFFE9E8E8},
      {0, dark, 0xFF1E1E1E},
      {-1, light, 0xFFE9E8E8},
      // 92, 132, 217 times 0.97: 89.24, 128.04, 210.49.
      {1, light, 0xFF5980D2},
      // On a dark base towards white: 92 + 163, 132 + 123, 217 + 38 times 0.03 -> 96.89, 135.69, 218.14.
      {1, dark, 0xFF6188DA},
      // Times 0.94: 86.48, 124.08, 203.98 -> blue rounds up to 204 (truncating would give 203).
      {2, light, 0xFF567CCC},
      // Times 0.01: 0.92, 1.32, 2.17.
      {33, light, 0xFF010102},
      {34, light, 0xFF000000},
      {34, dark, 0xFFFFFFFF},
      {500, light, 0xFF000000},
      {500, dark, 0xFFFFFFFF},
      {std::numeric_limits<int>::max(), light, 0xFF000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    // Compares the alpha byte too, which stays fully opaque.
    EXPECT_EQ(adjustColorByTaskCount(c.base, c.count).rgba(), c.expected);
  }
}

// ---- Month blocks.

TEST(HeatMapMonthModelTest, WeeksAndPlacesFollowTheWeekdayOfTheFirst) {
  const struct {
    // Weeks start on Monday, so the number is the days before the 1st plus the days of the month,
    // divided by 7 and rounded up. February 2021 starts on a Monday: 28 / 7 = 4. December 2024
    // starts on a Sunday: (6 + 31) / 7 gives 6.
    int year, month, weeks;
  } cases[] = {{2021, 2, 4}, {2024, 12, 6}, {2025, 3, 6}, {2026, 2, 5}, {2025, 9, 5}};
  for (const auto& c : cases) {
    // Shows the case as one number, such as 202412.
    SCOPED_TRACE(c.year * 100 + c.month);
    EXPECT_EQ(HeatMapMonthModel::weeksOf(c.year, c.month), c.weeks);
  }

  // December 2024 starts on a Sunday: the 1st at the bottom of the first week, the 2nd at the top of the second.
  HeatMapMonthModel december;
  december.setYear(2024);
  december.setMonth(12);
  EXPECT_EQ(december.weeks(), 6);
  ASSERT_EQ(december.dayRows().size(), 31u);
  for (const HeatMapDay& day : december.dayRows()) {
    SCOPED_TRACE(day.day);
    // Checks the placement against its inverse. The 7 is the weekday of the 1st, a Sunday, and the
    // day is column x 7 + row + 2 - weekday: row 6 in column 0 gives 6 + 2 - 7 = 1.
    EXPECT_EQ(HeatMapMonthModel::dayForPosition(day.row, day.column, 7), day.day);
    EXPECT_GE(day.row, 0);
    EXPECT_LE(day.row, 6);
  }
  EXPECT_EQ(december.dayRows()[0].row, 6);
  EXPECT_EQ(december.dayRows()[1].row, 0);
  EXPECT_EQ(december.dayRows()[1].column, 1);
  // The 31st is square 6 + 30 = 36 counted from 0, which lies in column 36 / 7 = 5.
  EXPECT_EQ(december.dayRows()[30].column, 5);
  EXPECT_EQ(HeatMapMonthModel::dayForPosition(0, 0, 7), -5) << "an empty square before the 1st";
}

// ---- The year list and the chip strip.

// A synchroniser over 2020..2028 (the list in 2025) in a 600 px high list and a 500 px strip of 9 chips of 64 px,
// with every request it makes.
class SynchronizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sync.setListViewHeight(600);
    sync.setChipViewWidth(500);
    sync.setChipContentWidth(9 * 64);
    QObject::connect(&sync, &YearScrollSynchronizer::listJumpRequested, [this](double offset) {
      jumps.push_back(offset);
      // Recorded inside the handler, because the flag is down again when scrollToYear returns.
      jumpedWhileJumping = sync.isJumping();
      // The list reports its new offset at once; the synchroniser ignores it while it jumps.
      sync.listScrolled(offset + 10 * YearScrollSynchronizer::kYearExtent);
    });
    QObject::connect(&sync, &YearScrollSynchronizer::chipScrollRequested, [this](double offset, bool animated) {
      chips.push_back({offset, animated});
    });
  }
  // A request to the strip. The flag separates the immediate move after a chip was chosen from the
  // slide that follows the list.
  struct ChipMove {
    double offset;
    bool animated;
    friend bool operator==(const ChipMove&, const ChipMove&) = default;
  };

  YearScrollSynchronizer sync{2028};
  std::vector<double> jumps;
  std::vector<ChipMove> chips;
  bool jumpedWhileJumping = false;
};

TEST_F(SynchronizerTest, AChipJumpsTheListToItsYearAndTheStripToItsChipAtOnce) {
  EXPECT_EQ(sync.yearCount(), 9);
  // The strip can scroll 9 x 64 - 500 = 76 px: chip 2027 would go to (7 - 3) x 70 = 280, its end is nearer.
  const struct {
    int year;
    // chipEnd is how far the strip can scroll, and so the largest offset allowed. The list goes to
    // index x 350, so 2027 is at 7 x 350 = 2450. The strip goes to (index - 3) x 70, kept between
    // 0 and chipEnd: 2020 would be at -210 and stays at 0, while 2024 gives 70.
    double chipEnd, listOffset, chipOffset;
  } cases[] = {{2027, 76, 2450, 76},  {2027, 1000, 2450, 280}, {2020, 1000, 0, 0},
               {2023, 1000, 1050, 0}, {2024, 1000, 1400, 70},  {2025, 1000, 1750, 140}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + " strip end " + std::to_string(c.chipEnd));
    // The strip is 500 px wide, so this content leaves exactly chipEnd to scroll.
    sync.setChipContentWidth(500 + c.chipEnd);
    jumps.clear();
    chips.clear();
    sync.scrollToYear(c.year);
    EXPECT_EQ(sync.currentYear(), c.year);
    EXPECT_EQ(sync.currentIndex(), c.year - 2020);
    EXPECT_EQ(jumps, std::vector<double>{c.listOffset});
    EXPECT_TRUE(jumpedWhileJumping);
    EXPECT_FALSE(sync.isJumping());
    // Exactly one move: the list's own report during the jump must not add an animated second one.
    EXPECT_EQ(chips, (std::vector<ChipMove>{{c.chipOffset, false}}));
  }

  // Years outside the list do nothing.
  jumps.clear();
  chips.clear();
  // The years right outside both ends are ignored, not moved to the nearest one, so 2025 from the
  // last case stays current.
  for (int year : {2019, 2029, 0, -5}) sync.scrollToYear(year);
  EXPECT_TRUE(jumps.empty());
  EXPECT_TRUE(chips.empty());
  EXPECT_EQ(sync.currentYear(), 2025);
}

TEST_F(SynchronizerTest, MovingTheListMakesTheYearAtRoundOffsetCurrentAndSlidesItsChip) {
  // With a view of 500 px this leaves 1000 px to scroll, the end passed to chipOffsetFor below.
  sync.setChipContentWidth(1500);
  sync.start(2020);
  // Removes the moves made by the start, so the first case begins with none.
  chips.clear();
  const struct {
    // A year is 350 px high, so the current one changes at half of that: 174.9 / 350 rounds to 0
    // and 175 / 350 to 1. Offsets beyond the ends, endless ones included, give the first or last
    // year, and one that is not a number gives the first.
    double offset;
    int year;
  } cases[] = {{174.9, 2020},
               {175, 2021},
               {524.9, 2021},
               {525, 2022},
               {-200, 2020},
               {1e12, 2028},
               {std::numeric_limits<double>::infinity(), 2028},
               {std::numeric_limits<double>::quiet_NaN(), 2020},
               {-std::numeric_limits<double>::infinity(), 2020},
               {2450, 2027}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    // The cases build on each other. Endless after 1e12 finds 2028 current already and so expects
    // no move.
    const int before = sync.currentYear();
    chips.clear();
    sync.listScrolled(c.offset);
    EXPECT_EQ(sync.currentYear(), c.year);
    if (c.year == before) {
      EXPECT_TRUE(chips.empty()) << "the same year moves nothing";
    } else {
      // A move caused by the list is animated, in contrast to the one made when a chip is chosen.
      EXPECT_EQ(chips, (std::vector<ChipMove>{{YearScrollSynchronizer::chipOffsetFor(c.year - 2020, 1000), true}}));
    }
  }
}

TEST_F(SynchronizerTest, ALastYearThatCannotReachTheTopLeavesTheYearAtTheSettledOffsetCurrent) {
  // 9 years of 350 px in a 1000 px list: the list ends at 2150, where round(2150 / 350) = 6 is 2026.
  sync.setListViewHeight(1000);
  sync.setChipContentWidth(1500);
  sync.scrollToYear(2028);
  EXPECT_EQ(jumps, std::vector<double>{2150});
  // Comes from the 2150 the list was sent to, not from the place 3500 px further on that the
  // fixture reports during the jump.
  EXPECT_EQ(sync.currentYear(), 2026);
  // First the chosen chip at once, (8 - 3) x 70 = 350, then a slide back to the chip of 2026, (6 -
  // 3) x 70 = 210.
  EXPECT_EQ(chips, (std::vector<ChipMove>{{350, false}, {210, true}}));
}

TEST_F(SynchronizerTest, AnOpeningDateOutsideTheYearsSelectsNoChipUntilTheListMoves) {
  for (int year : {2019, 2031}) {
    SCOPED_TRACE(year);
    // Built by hand, so it has none of the fixture's handlers and the spies see only its own
    // requests.
    YearScrollSynchronizer fresh(2028);
    fresh.setListViewHeight(600);
    fresh.setChipViewWidth(500);
    QSignalSpy listJumps(&fresh, &YearScrollSynchronizer::listJumpRequested);
    QSignalSpy chipMoves(&fresh, &YearScrollSynchronizer::chipScrollRequested);
    fresh.start(year);
    EXPECT_EQ(fresh.currentYear(), year) << "no chip has this year";
    // The index is left empty and not moved to the nearest year, so a caller has to check it
    // before use.
    EXPECT_EQ(fresh.currentIndex(), std::nullopt) << "and there is no index for it";
    EXPECT_EQ(listJumps.count(), 0) << "the list stays at 2020";
    EXPECT_EQ(chipMoves.count(), 0);
    // Even a report of the place where the list already is makes its top year current.
    fresh.listScrolled(0);
    EXPECT_EQ(fresh.currentYear(), 2020) << "moved, the list's top year is current";
    ASSERT_EQ(chipMoves.count(), 1);
    EXPECT_EQ(chipMoves.at(0).at(0).toDouble(), 0);
  }
}

TEST(YearScrollSynchronizerTest, AClockBeforeTheFirstYearOrViewsWithoutSizeGiveNoNegativeOrEndlessOffset) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* name;
    // The synchroniser must not trust these values: an end year before 2020 is raised to 2020, and
    // sizes that are negative, endless or not a number must come out finite and not below 0.
    int endYear;
    double listHeight, chipWidth, chipContent;
  } cases[] = {
      {"a clock in 2010", 2013, 600, 500, 600},
      {"a clock far before", -40000, 600, 500, 600},
      {"a zero-height list and a zero-width strip", 2028, 0, 0, 0},
      {"negative sizes", 2028, -300, -10, -800},
      {"sizes that are not numbers", 2028, std::nan(""), std::nan(""), std::nan("")},
      {"endless sizes", 2028, inf, inf, inf},
      {"a strip wider than its chips", 2028, 600, 900, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    YearScrollSynchronizer sync(c.endYear);
    sync.setListViewHeight(c.listHeight);
    sync.setChipViewWidth(c.chipWidth);
    sync.setChipContentWidth(c.chipContent);
    EXPECT_GE(sync.endYear(), 2020);
    EXPECT_GE(sync.yearCount(), 1);
    // The getters are checked too, since the offsets are computed from the sizes they return.
    for (double size : {sync.listViewHeight(), sync.chipViewWidth(), sync.chipContentWidth()}) {
      EXPECT_TRUE(std::isfinite(size));
      EXPECT_GE(size, 0);
    }
    std::vector<double> offsets;
    QObject::connect(&sync, &YearScrollSynchronizer::listJumpRequested, [&](double o) { offsets.push_back(o); });
    QObject::connect(&sync, &YearScrollSynchronizer::chipScrollRequested,
                     [&](double o, bool) { offsets.push_back(o); });
    // Runs from one year before the list to one after it, so both ignored ends are included.
    for (int year = 2019; year <= sync.endYear() + 1; ++year) sync.scrollToYear(year);
    for (double offset : {-1e9, 0.0, 1e9, inf, -inf, std::nan("")}) sync.listScrolled(offset);
    for (double offset : offsets) {
      EXPECT_TRUE(std::isfinite(offset)) << offset;
      EXPECT_GE(offset, 0);
    }
    // Holds after the worst offsets above; the last one, not a number, still leaves a year of the
    // list current.
    ASSERT_TRUE(sync.currentIndex().has_value());
    EXPECT_GE(*sync.currentIndex(), 0);
    EXPECT_LT(*sync.currentIndex(), sync.yearCount());
  }
}

// ---- The screen.

// The screen's model in a scope over a scripted task repository, with the Home project active, the shared task
// list of the list page loaded with one task and the clock on 1 June 2025.
class StatisticsScreenModelTest : public ::testing::Test, protected TaskStatesScope {
 protected:
  void SetUp() override {
    shared = scope.readShared(todoListNotifier);
    // Stands for the list page and is the first query the repository sees. The counts of queries
    // below therefore start at 1, and the screen's own load is the second.
    shared->loadTodos(GetAllTodosParams{.search = "plan"});
    answerLast({task(99, at(2025, 6, 3, 9), at(2025, 6, 3, 10))});
  }
  void answerLast(std::vector<Todo> todos) {
    // Answers the newest query, so it has to be called after the load it is meant for and before
    // another one starts.
    repository.lists.back().answer(std::move(todos));
    QCoreApplication::processEvents();
  }
  // Opens the screen on `initial`; its load is asked for a turn of the event loop later.
  void open(QDateTime initial = at(2025, 6, 1, 12)) {
    // The date is set before the scope, because it is the scope that leads to the load.
    screen.setInitialDate(initial);
    screen.setScope(scope);
    QCoreApplication::processEvents();
  }

  std::shared_ptr<TodoListNotifier> shared;
  std::vector<std::string> events;
  RecordingAnalytics analytics{events};
  // The clock is fixed, so the range of years does not depend on the day the tests run.
  StatisticsScreenModel screen{analytics, [] { return QDate(2025, 6, 1); }};
};

TEST_F(StatisticsScreenModelTest, ShowsTheYearsFrom2020ToThreeAfterTheCurrentOneAndLogsTheOpening) {
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_EQ(screen.startYear(), 2020);
  // The clock's year plus three: 2025 + 3.
  EXPECT_EQ(screen.endYear(), 2028);
  EXPECT_EQ(screen.yearCount(), 9);
  EXPECT_EQ(screen.initialYear(), 2025);
  EXPECT_EQ(events, std::vector<std::string>{"log statistics_screen_opened"});
  EXPECT_EQ(screen.dayAt(2025, 3, 30), at(2025, 3, 30)) << "a picked day is its local midnight";

  StatisticsScreenModel early(analytics, [] { return QDate(2015, 4, 1); });
  // 2015 + 3 would be 2018, before the first year, so the end is raised and one year remains.
  EXPECT_EQ(early.endYear(), 2020) << "a clock before 2020 still shows 2020";
  EXPECT_EQ(early.yearCount(), 1);
  StatisticsScreenModel undated(analytics, [] { return QDate(2025, 6, 1); });
  EXPECT_EQ(undated.initialYear(), 2025) << "without a date: the current year";
}

TEST_F(StatisticsScreenModelTest, LoadsTheActiveProjectIntoItsOwnListAndLeavesTheListPagesListAlone) {
  await(activeProject->setActiveProject(home));
  // A copy, taken before the screen opens, to show afterwards that the shared list was not
  // touched.
  const TodoListState before = shared->state();
  QSignalSpy sharedChanges(shared.get(), &StateNotifier::stateChanged);
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_EQ(repository.listQueries.size(), 2u);
  // The screen asks by project alone and does not take over the search text of the list page.
  EXPECT_EQ(repository.listQueries.back(), (GetAllTodosParams{.projectId = home.id}));
  EXPECT_EQ(screen.status(), LoadStatus::Loading);
  // Task 2 runs from December into January, so it must appear in the counts of two years.
  answerLast({task(1, at(2025, 6, 1, 9), at(2025, 6, 2, 9)), task(2, at(2024, 12, 15, 9), at(2025, 1, 10, 9))});
  EXPECT_EQ(screen.status(), LoadStatus::Loaded);
  EXPECT_EQ(shared->state(), before) << "the list page still shows its search";
  EXPECT_EQ(sharedChanges.count(), 0);

  HeatMap& heatMap = *screen.heatMap();
  EXPECT_EQ(heatMap.countOn(QDate(2025, 6, 1)), 1);
  EXPECT_EQ(heatMap.countOn(QDate(2025, 6, 3)), 0) << "the list page's task is not the screen's";
  EXPECT_EQ(heatMap.countOn(QDate(2025, 1, 10)), 1);
  // A year other than the opening one can be asked for as well; its tasks come from the same
  // loaded list.
  EXPECT_EQ(heatMap.countOn(QDate(2024, 12, 31)), 1);

  // Like the shared list, the screen's own follows the repository's events.
  QSignalSpy changes(&heatMap, &HeatMap::changed);
  repository.announce(TodoRepositoryAddEvent{task(3, at(2025, 6, 1, 18), at(2025, 6, 1, 19))});
  QCoreApplication::processEvents();
  // One event gives one change, so the month blocks are not made to redraw more than once.
  EXPECT_EQ(changes.count(), 1);
  // Task 1 and the new task 3.
  EXPECT_EQ(heatMap.countOn(QDate(2025, 6, 1)), 2);
  repository.announce(TodoRepositoryRemoveEvent{task(1, at(2025, 6, 1, 9), at(2025, 6, 2, 9))});
  QCoreApplication::processEvents();
  EXPECT_EQ(heatMap.countOn(QDate(2025, 6, 2)), 0);
  repository.announce(TodoRepositoryAddEvent{[] {
    Todo other = task(4, at(2025, 6, 1, 8), at(2025, 6, 1, 9));
    other.projectId = 2;
    return other;
  }()});
  QCoreApplication::processEvents();
  // Task 1 has been removed and task 4 belongs to project 2, so only task 3 is left on this day.
  EXPECT_EQ(heatMap.countOn(QDate(2025, 6, 1)), 1) << "another project's task does not join";
  EXPECT_EQ(repository.listQueries.size(), 2u) << "patched, not loaded again";
}

TEST_F(StatisticsScreenModelTest, WithNoActiveProjectItLoadsNothing) {
  ASSERT_NO_FATAL_FAILURE(open());
  QCoreApplication::processEvents();
  EXPECT_EQ(repository.listQueries.size(), 1u) << "only the list page's own load";
  // The state stays at loading, since no query was sent that could end it.
  EXPECT_EQ(screen.status(), LoadStatus::Loading);
  EXPECT_EQ(screen.heatMap()->countOn(QDate(2025, 6, 3)), 0);
}

TEST_F(StatisticsScreenModelTest, OpenedWhileTheStoredProjectIsRestoredItWaitsForIt) {
  // The id is in the storage before init, and the held project load then keeps the restore
  // unfinished while the screen opens.
  storage.values["active_project_id"] = std::int64_t(home.id);
  projects.holdLoads = true;
  // Not awaited here: it cannot finish before releaseLoads, so waiting would block the test.
  QFuture<void> restored = activeProject->init();
  ASSERT_TRUE(activeProject->restoring());
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_EQ(repository.listQueries.size(), 1u) << "nothing while the project is being found";
  projects.releaseLoads();
  await(restored);
  // The screen learns of the project through the event loop, so its query may come a turn after
  // the restore ends.
  QCoreApplication::processEvents();
  ASSERT_EQ(repository.listQueries.size(), 2u);
  EXPECT_EQ(repository.listQueries.back().projectId, home.id);
}

TEST_F(StatisticsScreenModelTest, ATaskOverTheWholeYearColoursEveryDayOfIt) {
  await(activeProject->setActiveProject(home));
  ASSERT_NO_FATAL_FAILURE(open());
  answerLast({task(1, at(2024, 6, 1, 9), at(2026, 6, 1, 9))});
  for (int month = 1; month <= 12; ++month) {
    // No base colour is set on the block. The fill expected below is that of one task on a light
    // base.
    HeatMapMonthModel block;
    block.setYear(2025);
    block.setMonth(month);
    block.setHeatMap(screen.heatMap());
    for (const HeatMapDay& day : block.dayRows()) {
      SCOPED_TRACE(month * 100 + day.day);
      EXPECT_EQ(day.taskCount, 1);
      EXPECT_EQ(day.fill.rgba(), 0xFF5980D2u);
    }
  }
  // The days just outside the task lie in 2024 and 2026, so these two checks also have those years
  // counted.
  EXPECT_EQ(screen.heatMap()->countOn(QDate(2024, 5, 31)), 0);
  EXPECT_EQ(screen.heatMap()->countOn(QDate(2026, 6, 2)), 0);
}

TEST_F(StatisticsScreenModelTest, AYearIsCountedOncePerListStateHoweverManyDaysAreDrawn) {
  await(activeProject->setActiveProject(home));
  ASSERT_NO_FATAL_FAILURE(open());
  answerLast({task(1, at(2025, 3, 30, 9), at(2025, 4, 2, 9)), task(2, at(2025, 4, 1, 9), at(2025, 4, 1, 10))});
  HeatMap& heatMap = *screen.heatMap();
  // Taken as a baseline, because opening and loading may already have counted a year.
  const std::uint64_t before = heatMap.yearsCounted();

  // The twelve month blocks of 2025 draw every day of the year.
  std::vector<std::unique_ptr<HeatMapMonthModel>> months;
  for (int month = 1; month <= 12; ++month) {
    auto block = std::make_unique<HeatMapMonthModel>();
    block->setBaseColor(QColor::fromRgba(0xFFE9E8E8));
    block->setYear(2025);
    block->setMonth(month);
    block->setHeatMap(&heatMap);
    months.push_back(std::move(block));
  }
  // The twelve blocks share the counts kept by the heat map, and the first one to need 2025 has it
  // counted.
  EXPECT_EQ(heatMap.yearsCounted() - before, 1u) << "365 days, one count";
  // A reference, not a copy, so the checks after the change below read the block's updated rows.
  const std::vector<HeatMapDay>& april = months[3]->dayRows();
  // Index 0 is 1 April, where task 1 and task 2 overlap, giving the colour for two tasks.
  EXPECT_EQ(april[0].taskCount, 2);
  EXPECT_EQ(april[0].fill.rgba(), 0xFF567CCCu);
  // Task 1 ends at 09:00 on 2 April and still counts there; the 3rd is the first day without a
  // task.
  EXPECT_EQ(april[1].taskCount, 1);
  EXPECT_EQ(april[2].taskCount, 0);
  EXPECT_EQ(april[2].fill.rgba(), 0xFFE9E8E8u);
  EXPECT_EQ(months[2]->dayRows()[29].taskCount, 1) << "30 March";

  // A change of the list counts the year once more, and every block follows it.
  repository.announce(TodoRepositoryAddEvent{task(3, at(2025, 4, 3, 9), at(2025, 4, 3, 10))});
  QCoreApplication::processEvents();
  // One more count for the change, not one for each of the twelve blocks that follow it.
  EXPECT_EQ(heatMap.yearsCounted() - before, 2u);
  EXPECT_EQ(april[2].taskCount, 1);
  EXPECT_EQ(april[2].fill.rgba(), 0xFF5980D2u);
}

}  // namespace
}  // namespace vellora::test
