/*
 * Checks the month page in three layers: the date arithmetic of MonthGeometry, the HomeScreenModel
 * that reads a window of tasks around the shown month, and the MonthCellsModel that presents one
 * month of it cell by cell. The fixture fixes the clock, makes the project active and answers the
 * first read. Tests then page, select, announce events or answer later reads by their index, run
 * the event loop, and compare the cells, the day's list and the queries the repository recorded.
 * Answers reach the page only through the event loop, so checks on them come after
 * processEvents().
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QJSEngine>
#include <QSignalSpy>

#include "TaskRow.h"
#include "TestHelpers.h"
#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "fakes/FakeLocaleStorage.h"
#include "fakes/FakeProjectRepository.h"
#include "fakes/ScriptedTodoRepository.h"
#include "fakes/TaskStatesScope.h"
#include "features/home/presentation/HomeScreenModel.h"
#include "features/home/presentation/MonthCellsModel.h"
#include "features/home/presentation/MonthGeometry.h"
#include "features/project/notifiers/ProjectProviders.h"

namespace vellora::test {
namespace {

// The tests run with TZ=Europe/Berlin: clocks go forward on 2024-03-31 and back on 2024-10-27.
QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

// ---- Month geometry.

TEST(MonthGeometryTest, RowsAndEmptyCellsOfAMonth) {
  struct Case {
    const char* name;
    QDate month;
    // Empty cells before the 1st, days of the month and empty cells after it fill whole weeks:
    // August 2026 has 5 + 31 + 6 = 42 cells, which is 6 weeks.
    int weeks, before, days, after;
  } const cases[] = {
      {"February 2021 starts on a Monday with 28 days", {2021, 2, 1}, 4, 0, 28, 0},
      {"August 2026 starts on a Saturday with 31 days", {2026, 8, 1}, 6, 5, 31, 6},
      {"February of the leap year 2024", {2024, 2, 1}, 5, 3, 29, 3},
      {"February 2100 is no leap year", {2100, 2, 1}, 4, 0, 28, 0},
      {"any day names its month", {2026, 8, 17}, 6, 5, 31, 6},
  };
  for (const Case& c : cases) {
    // An invalid date stands for an empty cell, so validity alone separates the padding from the
    // days.
    const std::vector<QDate> cells = MonthGeometry::cellsOf(c.month);
    EXPECT_EQ(MonthGeometry::weeksInMonth(c.month), c.weeks) << c.name;
    // Fatal, because the checks below index into the cells and rely on their number.
    ASSERT_EQ(int(cells.size()), c.weeks * 7) << c.name;
    const auto firstDay = std::find_if(cells.begin(), cells.end(), [](const QDate& d) { return d.isValid(); });
    const auto days = std::count_if(cells.begin(), cells.end(), [](const QDate& d) { return d.isValid(); });
    EXPECT_EQ(firstDay - cells.begin(), c.before) << c.name;
    EXPECT_EQ(days, c.days) << c.name;
    EXPECT_EQ(int(cells.size()) - c.before - days, c.after) << c.name;
    // Looking at the cells from the first day on also proves that the days lie together: an empty
    // cell between two of them would fail here.
    for (int i = 0; i < days; ++i) EXPECT_EQ(firstDay[i], QDate(c.month.year(), c.month.month(), i + 1)) << c.name;
  }
}

TEST(MonthGeometryTest, PagesStartInJanuary2020AndEndWithTheLastYearATaskMayHave) {
  EXPECT_EQ(MonthGeometry::monthOfPage(0), QDate(2020, 1, 1));
  EXPECT_EQ(MonthGeometry::monthOfPage(12), QDate(2021, 1, 1));
  // A page index is (year − 2020) × 12 + month − 1, here 6 × 12 + 11 = 83.
  EXPECT_EQ(MonthGeometry::monthOfPage(83), QDate(2026, 12, 1));
  EXPECT_EQ(MonthGeometry::pageIndexOf(QDate(2021, 1, 31)), 12);
  // A month before the first page has no index; −1 says so.
  EXPECT_EQ(MonthGeometry::pageIndexOf(QDate(2019, 12, 31)), -1);
  // The last index is (9999 − 2020) × 12 + 11 = 95759.
  EXPECT_EQ(MonthGeometry::monthOfPage(MonthGeometry::pageCount() - 1), QDate(9999, 12, 1));
}

TEST(MonthGeometryTest, MobileMonthAreaIsSquareRowsInItsPadding) {
  // The width of 382 less 32 of padding leaves 350, or 50 for each of seven columns. Four square
  // rows and 20 of padding make 220; the six rows of August 2026 make 320.
  EXPECT_DOUBLE_EQ(MonthGeometry::monthAreaHeight(QDate(2021, 2, 1), 382), 350.0 / 7 * 4 + 20);
  EXPECT_DOUBLE_EQ(MonthGeometry::monthAreaHeight(QDate(2026, 8, 9), 382), 350.0 / 7 * 6 + 20);
}

// ---- The page's model over a scripted repository, project "Home" active, on 2026-12-16 10:00.

class HomeScreenModelTest : public ::testing::Test, protected TaskStatesScope {
 protected:
  // Both are set before a test hands over the scope, because the first read is already placed by
  // the clock.
  void SetUp() override {
    page.setClock([] { return at(2026, 12, 16, 10); });
    page.setFallbackColor(QColor(0xC8, 0xC8, 0xC8));
  }
  // Opens the page with the project active and answers its first fetch with `todos`.
  void open(std::vector<Todo> todos = {}) {
    // The project comes first, so that the page finds it active when it gets the scope and asks at
    // once.
    await(activeProject->setActiveProject(home));
    page.setScope(scope);
    QCoreApplication::processEvents();
    // Fatal, because answer(0) needs this read; it also shows that opening costs a single read.
    ASSERT_EQ(repository.ranges.size(), 1u);
    answer(0, std::move(todos));
  }
  // `read` counts the window reads in the order they were asked, which lets a test answer them in
  // another order. at() throws for a read that was not asked.
  void answer(std::size_t read, std::vector<Todo> todos) {
    repository.ranges.at(read).answer(std::move(todos));
    QCoreApplication::processEvents();
  }
  // The project is not set here. Tests whose events must count for the active project set
  // projectId themselves.
  static Todo task(std::int64_t id, QDateTime start, QDateTime end, std::optional<std::int64_t> status = {}) {
    return test::TaskRow(id).during(std::move(start), std::move(end)).inStatus(status);
  }
  // The cells of the page showing the month of `day`.
  std::unique_ptr<MonthCellsModel> cellsOf(const QDate& day) {
    // On the heap because an item model cannot be copied. It follows the fixture's page and must
    // not outlive it.
    auto cells = std::make_unique<MonthCellsModel>();
    cells->setHome(&page);
    cells->setPage(MonthGeometry::pageIndexOf(day));
    return cells;
  }
  static QModelIndex cellOf(const MonthCellsModel& cells, const QDate& day) {
    // Empty cells carry an invalid date and so do not match a real day. A day outside the shown
    // month gives an invalid index.
    for (int row = 0; row < cells.rowCount(); ++row)
      if (cells.data(cells.index(row), MonthCellsModel::DateRole).toDate() == day) return cells.index(row);
    return {};
  }
  static QVariant role(const MonthCellsModel& cells, const QDate& day, int role) {
    return cells.data(cellOf(cells, day), role);
  }
  // Keeps the order of the rows, so comparisons with it check the sorting as well as the content.
  std::vector<std::int64_t> dayIds() {
    std::vector<std::int64_t> ids;
    for (int row = 0; row < page.dayTodos()->rowCount(); ++row) ids.push_back(page.dayTodos()->rows()[row].id);
    return ids;
  }
  // Needs at least one query to have been made.
  [[nodiscard]] const ScriptedTodoRepository::RangeQuery& lastQuery() const { return repository.rangeQueries.back(); }

  HomeScreenModel page;
};

TEST_F(HomeScreenModelTest, OpensOnTodayWithoutSelectionAndFetches62DaysEitherSide) {
  await(activeProject->setActiveProject(home));
  page.setScope(scope);
  // Checked before the event loop runs: the page reports loading from the moment it has its scope.
  EXPECT_EQ(page.status(), LoadStatus::Loading);
  QCoreApplication::processEvents();
  ASSERT_EQ(repository.rangeQueries.size(), 1u);
  // The window is counted in seconds, not calendar days. Going back 62 × 24 hours from 16 December
  // 10:00 crosses the October clock change and lands on 15 October at 11:00 local time.
  EXPECT_EQ(lastQuery().from, at(2026, 12, 16, 10).addSecs(-62 * 86400));
  EXPECT_EQ(lastQuery().to, at(2026, 12, 16, 10).addSecs(62 * 86400));
  EXPECT_EQ(lastQuery().projectId, home.id);
  // December 2026 is page 6 × 12 + 11 = 83.
  EXPECT_EQ(page.page(), (2026 - 2020) * 12 + 11);
  EXPECT_FALSE(page.hasSelection());
  EXPECT_EQ(page.monthTitle(), "December");
  EXPECT_EQ(page.yearText(), "2026");

  answer(0, {task(1, at(2026, 12, 16, 9), at(2026, 12, 16, 11)), task(2, at(2026, 12, 17, 9), at(2026, 12, 17, 11))});
  EXPECT_EQ(page.status(), LoadStatus::Loaded);
  EXPECT_EQ(dayIds(), (std::vector<std::int64_t>{1})) << "today's tasks without a selection";
  const auto cells = cellsOf(QDate(2026, 12, 1));
  // Watches the model for as long as it lives and reports breaches of the item model contract.
  QAbstractItemModelTester tester(cells.get());
  EXPECT_TRUE(role(*cells, QDate(2026, 12, 16), MonthCellsModel::TodayRole).toBool());
  EXPECT_FALSE(role(*cells, QDate(2026, 12, 16), MonthCellsModel::SelectedRole).toBool());
}

TEST_F(HomeScreenModelTest, WaitsForTheProjectAndFetchesOnceItIsSet) {
  page.setScope(scope);
  QCoreApplication::processEvents();
  EXPECT_TRUE(repository.rangeQueries.empty()) << "no project: nothing to fetch";
  await(activeProject->setActiveProject(home));
  ASSERT_EQ(repository.rangeQueries.size(), 1u);
  EXPECT_EQ(lastQuery().projectId, home.id);
}

TEST_F(HomeScreenModelTest, ReadsTheStoredProjectsWindowWhileItIsRestoredAndShowsItOnceItIsActive) {
  storage.values["active_project_id"] = std::int64_t(home.id);
  // Holds the project's own load back, so that init() stays unfinished and the page opens in the
  // middle of the restore.
  projects.holdLoads = true;
  const QFuture<void> restored = activeProject->init();
  ASSERT_TRUE(activeProject->restoring());
  page.setScope(scope);
  // No event loop pass lies between setScope and this check, so the read must start inside the
  // call. The stored id is enough for it.
  ASSERT_EQ(repository.rangeQueries.size(), 1u) << "read at once, before the page's first frame";
  EXPECT_EQ(lastQuery().projectId, home.id);
  Todo today = task(1, at(2026, 12, 16, 9), at(2026, 12, 16, 10));
  today.projectId = home.id;
  repository.ranges.at(0).answer({today});
  QCoreApplication::processEvents();
  // The answer is kept rather than dropped: once the project becomes active it is shown without
  // another read.
  EXPECT_EQ(page.status(), LoadStatus::Loading) << "not shown before the project is the active one";
  projects.releaseLoads();
  await(restored);
  QCoreApplication::processEvents();
  EXPECT_FALSE(activeProject->restoring());
  EXPECT_EQ(page.status(), LoadStatus::Loaded);
  EXPECT_EQ(dayIds(), (std::vector<std::int64_t>{1}));
  EXPECT_EQ(repository.rangeQueries.size(), 1u) << "the restore asks for no second read";
}

TEST_F(HomeScreenModelTest, ChipsShowTwoTasksThenACounterInTheirStatusColour) {
  // A light and a dark colour, so that both choices of chip text colour are met.
  repository.statuses = {{.id = 7, .name = "Yellow", .color = 0xFFFFEB3B, .projectId = home.id},
                         {.id = 8, .name = "Navy", .color = 0xFF0D1B5E, .projectId = home.id}};
  const QDateTime nine = at(2026, 12, 3, 9);
  // The 3rd gets two tasks, the 4th three and the 5th three. Most start and end at the same
  // moment; a task without length still belongs to its day.
  ASSERT_NO_FATAL_FAILURE(
      open({task(1, nine, nine, 7), task(2, nine, nine, 8), task(3, at(2026, 12, 4, 9), at(2026, 12, 4, 10), 99),
            task(4, at(2026, 12, 4, 9), at(2026, 12, 4, 9)), task(5, at(2026, 12, 4, 9), at(2026, 12, 4, 9)),
            task(6, at(2026, 12, 5, 9), at(2026, 12, 5, 9)), task(7, at(2026, 12, 5, 9), at(2026, 12, 5, 9)),
            task(8, at(2026, 12, 5, 9), at(2026, 12, 5, 9))}));
  const auto cells = cellsOf(QDate(2026, 12, 1));
  // `two` and `three` name the number of tasks on the day, not its date.
  const QDate two(2026, 12, 3);
  const QDate three(2026, 12, 5);
  EXPECT_EQ(role(*cells, two, MonthCellsModel::ChipTitlesRole).toStringList(), (QStringList{"Task 1", "Task 2"}));
  EXPECT_EQ(role(*cells, two, MonthCellsModel::MoreTextRole).toString(), "") << "two tasks: no counter";
  EXPECT_EQ(role(*cells, three, MonthCellsModel::ChipTitlesRole).toStringList().size(), 2);
  // Three tasks less the two chips leave one for the counter.
  EXPECT_EQ(role(*cells, three, MonthCellsModel::MoreTextRole).toString(), "+1");
  EXPECT_FALSE(role(*cells, QDate(2026, 12, 6), MonthCellsModel::HasTodosRole).toBool());

  const QVariantList colors = role(*cells, two, MonthCellsModel::ChipColorsRole).toList();
  const QVariantList texts = role(*cells, two, MonthCellsModel::ChipTextColorsRole).toList();
  EXPECT_EQ(colors.at(0).value<QColor>(), QColor(0xFF, 0xEB, 0x3B));
  EXPECT_EQ(texts.at(0).value<QColor>(), QColor::fromRgba(0xFF131112)) << "a yellow status: dark text";
  EXPECT_EQ(texts.at(1).value<QColor>(), QColor(Qt::white)) << "a dark blue status: white text";
  // Task 3 is the first chip of the 4th, and its status 99 is not in the list.
  EXPECT_EQ(role(*cells, QDate(2026, 12, 4), MonthCellsModel::ChipColorsRole).toList().at(0).value<QColor>(),
            page.fallbackColor())
      << "an unknown status: the fallback colour";
}

TEST_F(HomeScreenModelTest, AMultiDayTaskMarksEveryDayItCoversEvenOneSpanningTheWindow) {
  // Task 1 touches four dates across the month's edge, though it covers the first and last only in
  // part. Task 2 starts before the window and ends after it, so neither of its ends lies inside.
  ASSERT_NO_FATAL_FAILURE(
      open({task(1, at(2026, 11, 29, 22), at(2026, 12, 2, 8)), task(2, at(2026, 6, 1, 9), at(2027, 6, 1, 9))}));
  const auto november = cellsOf(QDate(2026, 11, 1));
  const auto december = cellsOf(QDate(2026, 12, 1));
  for (const QDate& day : {QDate(2026, 11, 29), QDate(2026, 11, 30)})
    EXPECT_EQ(role(*november, day, MonthCellsModel::ChipTitlesRole).toStringList(), (QStringList{"Task 1", "Task 2"}))
        << day.toString(Qt::ISODate).toStdString();
  for (const QDate& day : {QDate(2026, 12, 1), QDate(2026, 12, 2)})
    EXPECT_EQ(role(*december, day, MonthCellsModel::ChipTitlesRole).toStringList().size(), 2);
  // From the 3rd on only the long task is left, up to the last day of the month.
  for (int d = 3; d <= 31; ++d)
    EXPECT_EQ(role(*december, QDate(2026, 12, d), MonthCellsModel::ChipTitlesRole).toStringList(),
              QStringList{"Task 2"});
  page.selectDate(QDate(2026, 12, 2));
  EXPECT_EQ(dayIds(), (std::vector<std::int64_t>{1, 2}));
}

TEST_F(HomeScreenModelTest, DayBoundariesFollowTheLocalClockAcrossItsChanges) {
  // Both days of a clock change in Berlin: a task at 23:30 belongs to its day, one at 00:30 to the next.
  for (const QDate& change : {QDate(2024, 3, 31), QDate(2024, 10, 27)}) {
    SCOPED_TRACE(change.toString(Qt::ISODate).toStdString());
    const QDateTime late = QDateTime(change, QTime(23, 30), Qt::LocalTime);
    const QDateTime early = QDateTime(change, QTime(0, 30), Qt::LocalTime);
    // A model of its own for each change, because the clock has to stand on that day; the
    // fixture's page stays without a scope.
    HomeScreenModel model;
    model.setClock([&] { return QDateTime(change, QTime(12, 0), Qt::LocalTime); });
    // Its own scope shares the fixture's active project and repository, so the reads arrive in the
    // same `ranges`.
    ProviderScope own;
    own.overrideWith(activeProjectProvider, activeProject);
    own.overrideWith(dependProvider, repository.container());
    await(activeProject->setActiveProject(home));
    model.setScope(own);
    QCoreApplication::processEvents();
    // An hour after 23:30 is 00:30 of the next day. A day taken as 24 hours from midnight would
    // fail both times: on 31 March, 23 hours long, it would reach 01:00 of 1 April and take in
    // task 3; on 27 October, 25 hours long, it would end at 23:00 and lose task 2.
    repository.ranges.back().answer(
        {task(1, early, early), task(2, late, late), task(3, late.addSecs(3600), late.addSecs(3600))});
    QCoreApplication::processEvents();
    MonthCellsModel cells;
    cells.setHome(&model);
    cells.setPage(MonthGeometry::pageIndexOf(change));
    EXPECT_EQ(role(cells, change, MonthCellsModel::ChipTitlesRole).toStringList(), (QStringList{"Task 1", "Task 2"}));
    MonthCellsModel next;
    next.setHome(&model);
    // The day after 31 March lies on the April page, the day after 27 October still on the October
    // page; looking the page up covers both.
    next.setPage(MonthGeometry::pageIndexOf(change.addDays(1)));
    EXPECT_EQ(role(next, change.addDays(1), MonthCellsModel::ChipTitlesRole).toStringList(), QStringList{"Task 3"});
    // 00:30 on 27 October is still summer time. Read with that evening's winter offset it would be
    // 23:30 on the 26th, and this day would wrongly show a task.
    EXPECT_FALSE(role(cells, change.addDays(-1), MonthCellsModel::HasTodosRole).toBool());
    // Every day of the month is one cell, in order, whatever its length.
    const std::vector<QDate> days = MonthGeometry::cellsOf(change);
    // Counts on by calendar day, so a day shown twice or left out breaks the sequence from there
    // on.
    QDate expected(change.year(), change.month(), 1);
    for (const QDate& day : days) {
      if (!day.isValid()) continue;
      EXPECT_EQ(day, expected);
      expected = expected.addDays(1);
    }
    model.selectDate(change);
    ASSERT_EQ(model.dayTodos()->rowCount(), 2);
  }
}

TEST_F(HomeScreenModelTest, PagingFetchesAroundTheNewMonthAndKeepsTheSelectedDayInTheWindow) {
  ASSERT_NO_FATAL_FAILURE(open());
  page.selectDate(QDate(2026, 12, 2));
  // Attached after the opening and the selection, so it counts only the paging.
  QSignalSpy months(&page, &HomeScreenModel::currentMonthChanged);
  page.showPage(page.page() + 3);
  EXPECT_EQ(page.currentMonth(), at(2027, 3, 1));
  EXPECT_EQ(months.count(), 1);
  EXPECT_EQ(lastQuery().to, at(2027, 3, 1).addSecs(62 * 86400));
  // Sixty-two days before 1 March 2027 is 29 December, which would leave the selected 2 December
  // out. The start has to be pulled back to cover it.
  EXPECT_LE(lastQuery().from, at(2026, 12, 2)) << "the selected day lies in the window";

  page.showPage(page.page() - 7);
  EXPECT_EQ(page.currentMonth(), at(2026, 8, 1));
  // The same on the other side: 62 days after 1 August 2026 is 2 October, so the end is pushed out
  // to the selection.
  EXPECT_GE(lastQuery().to.date(), QDate(2026, 12, 2));
  EXPECT_EQ(lastQuery().from, at(2026, 8, 1).addSecs(-62 * 86400));

  // Paging goes on past ten years ahead, up to December 9999, the last month a task may lie in.
  page.showPage(page.page() + 12 * 11);
  EXPECT_EQ(page.currentMonth(), at(2037, 8, 1));
  // An index past the end is clamped to the last page.
  page.showPage(page.pageCount() + 5);
  EXPECT_EQ(page.currentMonth(), at(9999, 12, 1));
  EXPECT_EQ(page.page(), page.pageCount() - 1);

  // The page shown, and a page before January 2020, change nothing.
  const std::size_t reads = repository.rangeQueries.size();
  page.showPage(page.page());
  page.showPage(0);
  page.showPage(-1);
  EXPECT_EQ(page.page(), 0);
  // The one added read belongs to page 0, which is a real page; showing the current page again and
  // asking for −1 cost none.
  EXPECT_EQ(repository.rangeQueries.size(), reads + 1);
}

TEST_F(HomeScreenModelTest, OnlyTheNewestFetchFillsThePageAndALaterFetchKeepsTheOldTasksMeanwhile) {
  const QDateTime today = at(2026, 12, 16, 9);
  ASSERT_NO_FATAL_FAILURE(open({task(1, today, today)}));
  const auto cells = cellsOf(QDate(2026, 12, 1));
  // Taken after the first answer, so later builds can be counted against it.
  const int builds = cells->builds();
  // Two reads are now open: index 1 for January and index 2 for December, where the page stands
  // again.
  page.showPage(page.page() + 1);
  page.showPage(page.page() - 1);
  ASSERT_EQ(repository.ranges.size(), 3u);
  EXPECT_EQ(page.status(), LoadStatus::Loaded) << "no spinner after the first load";
  EXPECT_EQ(dayIds(), (std::vector<std::int64_t>{1}));
  EXPECT_EQ(cells->builds(), builds) << "the loading states leave the cells as they are";

  // Answered newest first, so the outdated answer arrives when the right one is already shown and
  // could overwrite it.
  answer(2, {task(3, today, today)});
  answer(1, {task(2, today, today)});
  EXPECT_EQ(dayIds(), (std::vector<std::int64_t>{3})) << "the older answer came last and is dropped";
  EXPECT_EQ(role(*cells, QDate(2026, 12, 16), MonthCellsModel::ChipTitlesRole).toStringList(), QStringList{"Task 3"});
  EXPECT_EQ(cells->builds(), builds + 1) << "one answer, one build of the page's cells";
}

// Paging moves the window: the day index follows from the window shown, the tasks that stay keeping their entries,
// and after every answer it is the index a fresh look at the answer gives: each day of the indexed span (the
// window and six weeks either side) lists the tasks that touch it.
TEST_F(HomeScreenModelTest, AFollowingWindowIndexesItsDaysAsAFullIndexWould) {
  // A plain search over all tasks, as the measure for the page's index. A task that ends before it
  // starts counts on its two end days only: from the 20th back to the 18th it is listed on both
  // but not on the 19th.
  const auto expected = [](const std::vector<Todo>& todos, const QDate& first, const QDate& last, const QDate& day) {
    std::vector<std::int64_t> ids;
    if (day < first || day > last) return ids;
    for (const Todo& todo : todos) {
      const QDate start = todo.startedAt.date();
      const QDate end = todo.completedAt.date();
      if (end < start ? day == start || day == end : day >= start && day <= end) ids.push_back(todo.id);
    }
    return ids;
  };
  const auto check = [&](const std::vector<Todo>& todos, const char* step) {
    SCOPED_TRACE(step);
    // Forty-two days are the six weeks indexed on each side of the window last asked for.
    const QDate first = lastQuery().from.date().addDays(-42);
    const QDate last = lastQuery().to.date().addDays(42);
    // Goes 60 days past the span on both sides, to show that no entries are left over from an
    // earlier window.
    for (QDate day = first.addDays(-60); day <= last.addDays(60); day = day.addDays(1)) {
      const std::vector<std::int64_t>* ids = page.tasksOf(day);
      // A day without tasks may give null instead of an empty list; both count as none. The order
      // of the ids must match the order of the answer.
      EXPECT_EQ(ids ? *ids : std::vector<std::int64_t>{}, expected(todos, first, last, day))
          << day.toString().toStdString();
    }
  };
  // Tasks of a day, of several days, across a month's edge, ending before they start, and one of months.
  std::vector<Todo> december{
      task(1, at(2026, 12, 16, 9), at(2026, 12, 16, 10)), task(2, at(2026, 12, 30, 9), at(2027, 1, 3, 10)),
      task(3, at(2026, 12, 20, 9), at(2026, 12, 18, 10)), task(4, at(2026, 9, 1, 9), at(2027, 6, 1, 10)),
      task(6, at(2027, 1, 20, 9), at(2027, 1, 21, 10)),   task(7, at(2026, 11, 2, 9), at(2026, 11, 2, 10))};
  ASSERT_NO_FATAL_FAILURE(open(december));
  check(december, "the first window");

  // A month on: task 7 has left, task 2 moved, task 8 came; the others stand.
  std::vector<Todo> january = december;
  // The last entry is task 7. Leaving it out makes the index drop a task, while the next line
  // stretches task 2 from 3 to 9 January.
  january.erase(january.end() - 1);
  january[1].completedAt = at(2027, 1, 9, 10);
  january.push_back(task(8, at(2027, 2, 14, 9), at(2027, 2, 16, 10)));
  page.showPage(page.page() + 1);
  answer(1, january);
  check(january, "a month later");

  // Back two months: the span moves the other way.
  std::vector<Todo> november{december[0], december[3], december[5], task(5, at(2026, 10, 1, 9), at(2026, 10, 2, 9))};
  page.showPage(page.page() - 2);
  answer(2, november);
  check(november, "two months earlier");
  // The tasks of the earlier windows must be gone from the shown set as well as from the day
  // index.
  EXPECT_EQ(page.shownTodos().size(), november.size());
  EXPECT_EQ(page.shownTodo(5)->title, "Task 5");
}

TEST_F(HomeScreenModelTest, AFailedFetchShowsItsTextAndNoTasks) {
  ASSERT_NO_FATAL_FAILURE(open({task(1, at(2026, 12, 16, 9), at(2026, 12, 16, 9))}));
  page.showPage(page.page() + 1);
  // Fails the read that the paging started; the first one has already been answered.
  repository.ranges.back().fail("disk I/O error");
  QCoreApplication::processEvents();
  EXPECT_EQ(page.status(), LoadStatus::Error);
  EXPECT_EQ(page.errorText(), "disk I/O error");
  // While a read runs the old tasks stay, but a failure clears them, so nothing outdated stands
  // beside the error.
  EXPECT_FALSE(role(*cellsOf(QDate(2026, 12, 1)), QDate(2026, 12, 16), MonthCellsModel::HasTodosRole).toBool());
}

TEST_F(HomeScreenModelTest, AChangeEventReachesItsDayWithoutReadingTheWindowAgain) {
  ASSERT_NO_FATAL_FAILURE(open());
  const auto cells = cellsOf(QDate(2026, 12, 1));
  Todo added = task(5, at(2026, 12, 20, 9), at(2026, 12, 20, 10));
  // Without the active project's id the event would count as another project's and be passed over.
  added.projectId = home.id;
  repository.announce(TodoRepositoryAddEvent{added});
  QCoreApplication::processEvents();
  // The event carries the whole task, so the page can place it without asking the repository.
  EXPECT_EQ(repository.ranges.size(), 1u);
  EXPECT_EQ(role(*cells, QDate(2026, 12, 20), MonthCellsModel::ChipTitlesRole).toStringList(), QStringList{"Task 5"});
  // Moved to another day: it leaves the first and shows on the second.
  added.startedAt = at(2026, 12, 22, 9);
  added.completedAt = at(2026, 12, 22, 10);
  repository.announce(TodoRepositoryUpdateEvent{added});
  QCoreApplication::processEvents();
  EXPECT_FALSE(role(*cells, QDate(2026, 12, 20), MonthCellsModel::HasTodosRole).toBool());
  EXPECT_EQ(role(*cells, QDate(2026, 12, 22), MonthCellsModel::ChipTitlesRole).toStringList(), QStringList{"Task 5"});
}

TEST_F(HomeScreenModelTest, ABurstOfChangeEventsUpdatesOnlyTheCellsAndTheListItTouchesOnce) {
  const auto ofHome = [&](Todo todo) {
    todo.projectId = home.id;
    return todo;
  };
  ASSERT_NO_FATAL_FAILURE(open({ofHome(task(1, at(2026, 12, 16, 9), at(2026, 12, 16, 10))),
                                ofHome(task(2, at(2026, 12, 3, 9), at(2026, 12, 5, 10)))}));
  const auto cells = cellsOf(QDate(2026, 12, 1));
  // Two counters tell the costs apart: builds() for the whole month, cellUpdates() for single
  // cells.
  const int builds = cells->builds();
  const int updates = cells->cellUpdates();
  // All three spies start after the opening, so they see just the burst.
  QSignalSpy days(&page, &HomeScreenModel::daysChanged);
  QSignalSpy list(&page, &HomeScreenModel::dayChanged);
  QSignalSpy changedCells(cells.get(), &QAbstractItemModel::dataChanged);

  // An agent's burst in one turn: 50 new tasks on the 20th, and today's task renamed.
  for (int id = 100; id < 150; ++id)
    repository.announce(TodoRepositoryAddEvent{ofHome(task(id, at(2026, 12, 20, 9), at(2026, 12, 20, 10)))});
  Todo renamed = ofHome(task(1, at(2026, 12, 16, 9), at(2026, 12, 16, 10)));
  renamed.title = "Renamed";
  repository.announce(TodoRepositoryUpdateEvent{renamed});
  QCoreApplication::processEvents();

  EXPECT_EQ(repository.ranges.size(), 1u) << "no read of the window";
  EXPECT_EQ(days.count(), 1) << "one update for the burst";
  // With no day selected the list shows today, and the rename touches it; the 50 tasks on the 20th
  // do not.
  EXPECT_EQ(list.count(), 1) << "the list of today, which the burst touched, once";
  EXPECT_EQ(cells->builds(), builds) << "no cell but the touched ones is built";
  // The two cells are the 16th and the 20th, however many events fell on them.
  EXPECT_EQ(cells->cellUpdates(), updates + 2);
  EXPECT_EQ(changedCells.count(), 2);
  // Fifty tasks less the two shown as chips.
  EXPECT_EQ(role(*cells, QDate(2026, 12, 20), MonthCellsModel::MoreTextRole).toString(), "+48");
  EXPECT_EQ(role(*cells, QDate(2026, 12, 16), MonthCellsModel::ChipTitlesRole).toStringList(), QStringList{"Renamed"});
  ASSERT_EQ(page.dayTodos()->rowCount(), 1);
  EXPECT_EQ(page.dayTodos()->rows()[0].title, "Renamed");
  // A cell between the touched ones' days and the start of the month still shows its task, taken
  // from the first build.
  EXPECT_EQ(role(*cells, QDate(2026, 12, 4), MonthCellsModel::ChipTitlesRole).toStringList(), QStringList{"Task 2"});

  // Changes the page does not show (another project, a day beyond the window) touch no cell and no list.
  repository.announce(TodoRepositoryAddEvent{task(200, at(2026, 12, 20, 9), at(2026, 12, 20, 10))});
  // The window ends on 16 February 2027 and the indexed span six weeks later, on 30 March, so 1
  // September lies outside both.
  repository.announce(TodoRepositoryAddEvent{ofHome(task(201, at(2027, 9, 1, 9), at(2027, 9, 1, 10)))});
  QCoreApplication::processEvents();
  EXPECT_EQ(days.count(), 1);
  EXPECT_EQ(list.count(), 1);
  EXPECT_EQ(cells->cellUpdates(), updates + 2);
}

TEST_F(HomeScreenModelTest, SelectionTodayAndCreate) {
  ASSERT_NO_FATAL_FAILURE(open({task(1, at(2026, 12, 16, 9), at(2026, 12, 16, 9))}));
  EXPECT_TRUE(page.createArguments().isEmpty()) << "no selection: the create screen starts today";
  const auto cells = cellsOf(QDate(2026, 12, 1));
  QSignalSpy selection(&page, &HomeScreenModel::selectionChanged);
  // Selects by row, as a tap on the cell does, not by date.
  cells->select(int(cellOf(*cells, QDate(2026, 12, 16)).row()));
  EXPECT_EQ(selection.count(), 1);
  EXPECT_TRUE(role(*cells, QDate(2026, 12, 16), MonthCellsModel::SelectedRole).toBool());
  EXPECT_TRUE(role(*cells, QDate(2026, 12, 16), MonthCellsModel::TodayRole).toBool());
  cells->select(0);  // an empty cell before the 1st (December 2026 starts on a Tuesday)
  // An empty cell has no day to select, so the selection stays instead of being cleared.
  EXPECT_EQ(page.selectedDate(), QDate(2026, 12, 16));
  // The create screen gets the selected day at 13:00, neither midnight nor the clock's 10:00.
  EXPECT_EQ(page.createArguments().value("selectedDate").toDateTime(), at(2026, 12, 16, 13));

  page.selectDate(QDate(2026, 12, 9));
  page.showPage(page.page() - 5);
  // Moves the page from July back to the month of the clock's date.
  page.tapToday();
  EXPECT_EQ(page.page(), MonthGeometry::pageIndexOf(QDate(2026, 12, 16)));
  EXPECT_EQ(page.currentMonth(), at(2026, 12, 1));
  EXPECT_EQ(page.selectedDate(), QDate(2026, 12, 9)) << "Today keeps the selection";
}

// The keyboard's day in the month grid: where it starts, how it moves and pages, and that it stops at the first
// and last pages rather than leaving the pager.
TEST_F(HomeScreenModelTest, TheKeyDayStartsOnTheShownMonthMovesAcrossPagesAndStopsAtTheirEnds) {
  ASSERT_NO_FATAL_FAILURE(open());
  struct Case {
    const char* name;
    QDate selected;  // invalid: none
    QDate shown;     // a day of the month shown when the grid takes the focus
    QDate expected;
  } const starts[] = {
      {"no selection, today's month: today", {}, {2026, 12, 1}, {2026, 12, 16}},
      {"a selection in the month shown: it", {2026, 12, 3}, {2026, 12, 1}, {2026, 12, 3}},
      {"a selection elsewhere, today's month: today", {2026, 11, 3}, {2026, 12, 1}, {2026, 12, 16}},
      {"neither in the month shown: its 1st", {2026, 11, 3}, {2027, 2, 1}, {2027, 2, 1}},
  };
  for (const Case& c : starts) {
    // Has no scope, since the key day follows from the clock, the selection and the page alone and
    // needs no tasks.
    HomeScreenModel fresh;
    fresh.setClock([] { return at(2026, 12, 16, 10); });
    // Selected before the page is shown, so the selection can lie in another month than the one on
    // screen.
    if (c.selected.isValid()) fresh.selectDate(c.selected);
    fresh.showPage(MonthGeometry::pageIndexOf(c.shown));
    fresh.focusMonth();
    EXPECT_EQ(fresh.keyDay(), c.expected) << c.name;
  }

  page.focusMonth();
  const auto cells = cellsOf(QDate(2026, 12, 1));
  // December 2026 has one empty cell before the 1st, so the 16th is row 16.
  EXPECT_EQ(cells->keyRow(), int(cellOf(*cells, QDate(2026, 12, 16)).row()));
  // The result tells whether the page changed, not whether the day moved: the 23rd is still in
  // December.
  EXPECT_FALSE(page.moveKeyDay(7));
  EXPECT_EQ(page.keyDay(), QDate(2026, 12, 23));
  // Fourteen days on from 23 December is 6 January, so the page turns to January.
  EXPECT_TRUE(page.moveKeyDay(14)) << "past the month's end the page follows";
  EXPECT_EQ(page.keyDay(), QDate(2027, 1, 6));
  EXPECT_EQ(page.page(), MonthGeometry::pageIndexOf(QDate(2027, 1, 1)));
  EXPECT_EQ(cells->keyRow(), -1) << "December no longer shows the key day";
  page.focusMonth();
  EXPECT_EQ(page.keyDay(), QDate(2027, 1, 6)) << "a key day in the month shown stays";
  EXPECT_EQ(page.selectedDate(), QDate()) << "moving selects nothing";
  page.openKeyDay();
  EXPECT_EQ(page.selectedDate(), QDate(2027, 1, 6));

  page.showPage(0);
  page.focusMonth();
  // Neither the selection nor today lies in January 2020, so the key day starts on the 1st.
  EXPECT_EQ(page.keyDay(), QDate(2020, 1, 1));
  EXPECT_FALSE(page.moveKeyDay(-1));
  EXPECT_EQ(page.keyDay(), QDate(2020, 1, 1)) << "nothing before the first page";
  page.showPage(page.pageCount() - 1);
  page.focusMonth();
  EXPECT_FALSE(page.moveKeyDay(31));
  // Thirty-one days after 1 December would be 1 January 10000. The move is refused as a whole, not
  // cut short at 31 December.
  EXPECT_EQ(page.keyDay(), QDate(MonthGeometry::kLastYear, 12, 1)) << "nothing after the last page";
}

TEST_F(HomeScreenModelTest, TheMonthPickerSelectsThePickedDayAndMovesThePage) {
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_EQ(page.pickerInitialDate(), at(2026, 12, 16, 10)) << "no selection: the current month";
  struct Case {
    const char* name;
    QDateTime picked;
    int page;
    QDateTime currentMonth;
    // The moment around which the window is read; its end is checked 62 days after it.
    QDateTime anchor;
  } const cases[] = {
      {"another month: its page, the first of it", at(2025, 3, 14), MonthGeometry::pageIndexOf(QDate(2025, 3, 1)),
       at(2025, 3, 1), at(2025, 3, 1)},
      {"the month shown: the picked day itself", at(2025, 3, 20), MonthGeometry::pageIndexOf(QDate(2025, 3, 1)),
       at(2025, 3, 20), at(2025, 3, 20)},
  };
  // The cases share one page and depend on their order: the second finds March 2025 shown because
  // the first went there.
  for (const Case& c : cases) {
    QSignalSpy pages(&page, &HomeScreenModel::pageChanged);
    // Worked out before the pick, since the pick itself changes the page.
    const bool moves = c.page != page.page();
    page.monthPicked(QVariant(c.picked));
    EXPECT_EQ(page.selectedDate(), c.picked.date()) << c.name;
    EXPECT_EQ(page.page(), c.page) << c.name;
    EXPECT_EQ(pages.count(), moves ? 1 : 0) << c.name;
    EXPECT_EQ(page.currentMonth(), c.currentMonth) << c.name;
    // For the 20th, picked in the month already shown, the window is read around that day and not
    // around the 1st.
    EXPECT_EQ(lastQuery().to, c.anchor.addSecs(62 * 86400)) << c.name;
    EXPECT_EQ(page.pickerInitialDate(), c.picked) << c.name;
  }
  // What QML hands over for the picker's JS Date at local midnight.
  QJSEngine js;
  // JavaScript counts months from 0, so 4 is May.
  page.monthPicked(js.evaluate("new Date(2025, 4, 2)").toVariant());
  EXPECT_EQ(page.selectedDate(), QDate(2025, 5, 2));
  EXPECT_EQ(page.currentMonth(), at(2025, 5, 1));
  // Closed without a pick: nothing changes.
  const std::size_t reads = repository.rangeQueries.size();
  // The forms in which an empty result can arrive: no value, a null pointer, an invalid date, and
  // JavaScript's undefined and null.
  for (const QVariant& nothing : {QVariant(), QVariant::fromValue(nullptr), QVariant(QDateTime()),
                                  js.evaluate("undefined").toVariant(), js.evaluate("null").toVariant()})
    page.monthPicked(nothing);
  EXPECT_EQ(page.selectedDate(), QDate(2025, 5, 2));
  // An empty pick must not cost a read either.
  EXPECT_EQ(repository.rangeQueries.size(), reads);
}

}  // namespace
}  // namespace vellora::test
