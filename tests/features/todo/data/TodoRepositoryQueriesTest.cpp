#include <gtest/gtest.h>

#include "ScopedTimeZone.h"
#include "TodoRepositoryFixture.h"

namespace vellora::test {
namespace {

class TodoRepositoryQueriesTest : public TodoRepositoryFixture {
 protected:
  void insert(std::vector<TodosCompanion> rows) {
    run([rows](DbSession& s) {
      for (const TodosCompanion& row : rows) s.insert(Todos{}, row);
    });
  }

  TodosCompanion row(const char* title, std::optional<QString> description, TodoPriority priority, bool urgent,
                     std::optional<std::int64_t> statusId, std::optional<std::int64_t> projectId) {
    TodosCompanion r = TodosCompanion::insert(QString::fromUtf8(title), local(5, 3, 9), local(5, 3, 10));
    r.description = description;
    r.priority = priority;
    r.isUrgent = urgent;
    r.statusId = statusId;
    r.projectId = projectId;
    return r;
  }

  TodosCompanion span(QDateTime start, QDateTime end, std::int64_t projectId = 1) {
    TodosCompanion r = TodosCompanion::insert("span", start, end);
    r.projectId = projectId;
    return r;
  }
};

struct FilterCase {
  const char* name;
  GetAllTodosParams params;
  std::vector<std::int64_t> expected;
};

TEST_F(TodoRepositoryQueriesTest, ListFiltersCombine) {
  insert({
      row("Buy milk", QStringLiteral("from the shop"), TodoPriority::low, false, 1, 1),         // 1
      row("Call MOM", std::nullopt, TodoPriority::medium, true, 2, 1),                          // 2
      row("отчёт", QStringLiteral("квартальный"), TodoPriority::high, false, std::nullopt, 2),  // 3
      row("100% done", QStringLiteral("a_b"), TodoPriority::low, true, 3, std::nullopt),        // 4
      row("Shake", QStringLiteral("Milkshake"), TodoPriority::medium, false, 1, 2),             // 5
  });
  const FilterCase cases[] = {
      {"nothing given finds every task", {}, {1, 2, 3, 4, 5}},
      {"search looks at title and description", {.search = "milk"}, {1, 5}},
      {"Latin letters match in either case", {.search = "MILK"}, {1, 5}},
      {"other letters match in either case too", {.search = "ОТЧЁТ"}, {3}},
      {"other letters in the same case match", {.search = "отчёт"}, {3}},
      {"a NULL description leaves the title", {.search = "mom"}, {2}},
      {"the search text is not trimmed", {.search = " milk"}, {1}},
      {"percent matches any run", {.search = "B%k"}, {1}},
      {"underscore matches one character", {.search = "1_0"}, {4}},
      {"underscore needs a character", {.search = "Buy_milk"}, {1}},
      {"quotes are plain text", {.search = "'; DELETE FROM todos; --"}, {}},
      {"one priority", {.priorities = {TodoPriority::high}}, {3}},
      {"several priorities", {.priorities = {TodoPriority::low, TodoPriority::medium}}, {1, 2, 4, 5}},
      {"status ids leave out tasks without status", {.statusIds = {1, 3}}, {1, 4, 5}},
      {"project", {.projectId = 1}, {1, 2}},
      {"urgent", {.isUrgent = true}, {2, 4}},
      {"not urgent", {.isUrgent = false}, {1, 3, 5}},
      {"all filters at once",
       {.search = "milk", .priorities = {TodoPriority::medium}, .statusIds = {1}, .projectId = 2, .isUrgent = false},
       {5}},
  };
  for (const FilterCase& c : cases) EXPECT_EQ(idsOf(await(repo().getAllTodos(c.params))), c.expected) << c.name;
  EXPECT_EQ(raw().integer("SELECT COUNT(*) FROM todos"), 5);
}

TEST_F(TodoRepositoryQueriesTest, ListFailuresAreFailuresAndALongSearchIsRefusedFirst) {
  // Over a database that cannot be reached, every query that runs fails with the reason: never "no tasks".
  reopen(DatabaseConnection::unavailable("Disk gone"));
  const struct {
    const char* name;
    qsizetype searchLength;
    std::string failure;
  } cases[] = {
      {"no search", 0, "Disk gone"},
      {"a search at the limit runs", 256, "Disk gone"},
      {"one character more is refused before any query", 257, "The search text is longer than 256 characters"},
      {"past SQLite's own pattern limit", 60000, "The search text is longer than 256 characters"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failure(repo().getAllTodos({.search = QString(c.searchLength, u'x')})), c.failure) << c.name;
  }
}

TEST_F(TodoRepositoryQueriesTest, ALongestSearchThroughLongestDescriptionsStillFinds) {
  // The worst match the limits allow: a search of 256 characters that almost matches everywhere in a
  // description of the longest length.
  const QString description = QString(kMaxTodoDescriptionLength - 1, u'a') + u'b';
  const QString search = QString(GetAllTodosParams::kMaxSearchLength - 1, u'a') + u'b';
  insert({row("long", description, TodoPriority::low, false, 1, 1),
          row("short", QString("ab"), TodoPriority::low, false, 1, 1)});
  EXPECT_EQ(idsOf(await(repo().getAllTodos({.search = search}))), std::vector<std::int64_t>{1});
}

TEST_F(TodoRepositoryQueriesTest, ASearchThatTakesTooLongEndsWithItsError) {
  // Each task's match runs for tens of milliseconds; through all of them the search would take many seconds.
  // Without the search index, which would answer this one at once (and take long to build over these texts),
  // as every search does before its index is ready or when its text has no run of three letters.
  reopen(connection().withoutSearchIndex());
  std::vector<TodosCompanion> tasks;
  for (int i = 0; i < 200; ++i) tasks.push_back(row("long", QString(65536, u'é'), TodoPriority::low, false, 1, 1));
  insert(std::move(tasks));
  const GetAllTodosParams slow{.search = QString(255, u'é') + u'a', .projectId = 1};
  EXPECT_EQ(failure(repo().getAllTodos(slow)), "The search took too long; try a more specific one");
  // A refusal of the request, which the tools pass on to the agent, not a failure of the database.
  EXPECT_THROW(await(repo().getAllTodos(slow)), TodoRepositoryError);
}

struct RangeCase {
  const char* name;
  QDateTime from;
  QDateTime to;
  std::vector<std::int64_t> expected;
};

TEST_F(TodoRepositoryQueriesTest, RangeCoversWholeLocalDaysAtBothEnds) {
  insert({
      span(local(5, 3, 8), local(5, 5, 9)),             // 1: starts on the 3rd, ends on the 5th
      span(local(5, 6, 23, 59, 59), local(5, 7, 1)),    // 2: starts at the 6th's last second
      span(local(5, 7, 0), local(5, 7, 1)),             // 3: starts at the 7th's first second
      span(local(5, 1, 10), local(5, 10, 10)),          // 4: spans everything
      span(local(5, 6, 12), local(5, 6, 13), 2),        // 5: another project
      span(local(3, 30, 23, 59, 30), local(3, 31, 1)),  // 6: late on the day the clocks go forward
      span(local(5, 2, 22), local(5, 3, 0)),            // 7: ends at the 3rd's first second
  });
  const RangeCase cases[] = {
      {"first day of a task", local(5, 3, 0), local(5, 3, 0), {1, 4, 7}},
      {"last day of a task", local(5, 5, 0), local(5, 5, 0), {1, 4}},
      {"a day in the middle finds the tasks that cover it", local(5, 4, 0), local(5, 4, 0), {1, 4}},
      {"times of day are ignored", local(5, 6, 18), local(5, 6, 6), {2, 4}},
      {"the day after", local(5, 7, 12), local(5, 7, 12), {2, 3, 4}},
      {"a UTC bound counts by its local day",
       QDateTime(QDate(2025, 5, 2), QTime(23, 30), Qt::UTC),
       QDateTime(QDate(2025, 5, 2), QTime(23, 30), Qt::UTC),
       {1, 4, 7}},
      {"a range past both ends of a task still finds it", local(4, 20, 0), local(5, 31, 0), {1, 2, 3, 4, 7}},
      {"a 23-hour day still ends at 23:59:59", local(3, 30, 0), local(3, 30, 0), {6}},
  };
  for (const RangeCase& c : cases) {
    EXPECT_EQ(idsOf(await(repo().getTodosFromRange(c.from, c.to, 1))), c.expected) << c.name;
  }
  EXPECT_EQ(idsOf(await(repo().getTodosFromRange(local(5, 6, 0), local(5, 6, 0), 2))), std::vector<std::int64_t>{5});
}

// In Santiago 6 September 2026 starts at 01:00 (clocks skip from 24:00 to 01:00): the range of that day holds its
// own tasks only, from its first instant on.
TEST_F(TodoRepositoryQueriesTest, RangeStartsAtTheFirstInstantOfADayWithoutMidnight) {
  const ScopedTimeZone zone("America/Santiago");
  const auto at = [](int month, int day, int hour) {
    return QDateTime(QDate(2026, month, day), QTime(hour, 0), Qt::LocalTime);
  };
  insert({
      span(at(8, 20, 10), at(8, 20, 11)),  // 1: weeks before
      span(at(9, 5, 10), at(9, 5, 11)),    // 2: the day before
      span(at(9, 6, 1), at(9, 6, 2)),      // 3: at the day's first instant
      span(at(9, 6, 15), at(9, 6, 16)),    // 4: in the afternoon
      span(at(9, 7, 0), at(9, 7, 1)),      // 5: the next day
  });
  const RangeCase cases[] = {
      {"the day without midnight", at(9, 6, 12), at(9, 6, 12), {3, 4}},
      {"the day before it", at(9, 5, 12), at(9, 5, 12), {2}},
      {"both days", at(9, 5, 12), at(9, 6, 12), {2, 3, 4}},
      {"the day after", at(9, 7, 12), at(9, 7, 12), {5}},
  };
  for (const RangeCase& c : cases) {
    EXPECT_EQ(idsOf(await(repo().getTodosFromRange(c.from, c.to, 1))), c.expected) << c.name;
  }
}

TEST_F(TodoRepositoryQueriesTest, SingleAndByIdsLookups) {
  for (int i = 1; i <= 8; ++i) insert({row("task", std::nullopt, TodoPriority::low, false, std::nullopt, 1)});
  EXPECT_EQ(idsOf(await(repo().getTodosByIds({7, 3, 7, 42}))), (std::vector<std::int64_t>{3, 7}));
  EXPECT_TRUE(await(repo().getTodosByIds({})).empty());
  EXPECT_EQ(await(repo().getSingleTodo(4))->id, 4);
  EXPECT_EQ(await(repo().getSingleTodo(42)), std::nullopt);
}

TEST_F(TodoRepositoryQueriesTest, StatusesOfAProjectInIdOrder) {
  addProject(2);
  run([](DbSession& s) { AppDatabase::insertDefaultStatuses(s, 1); });
  await(repo().addTodoStatus(0xFF112233, QStringLiteral("Blocked"), 2));
  std::vector<std::string> names;
  for (const TodoStatusData& status : await(repo().getTodoStatuses(2))) {
    names.push_back(std::to_string(status.id) + " " + status.name.toStdString());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"1 Pending", "2 In Progress", "3 Completed", "7 Blocked"}));
  EXPECT_TRUE(await(repo().getTodoStatuses(9)).empty());
}

TEST_F(TodoRepositoryQueriesTest, RelatedTasksAreChildrenThenParents) {
  for (int i = 1; i <= 5; ++i) insert({row("task", std::nullopt, TodoPriority::low, false, std::nullopt, 1)});
  run([](DbSession& s) {
    for (auto [parent, child] : std::vector<std::pair<int, int>>{{1, 3}, {2, 1}, {1, 2}, {4, 1}, {1, 99}, {5, 3}}) {
      s.insert(TodoTodoTable{}, TodoTodoTableCompanion::insert(parent, child));
    }
  });
  // Children 3 and 2, then parents 2 and 4; task 2 is both and comes twice; 99 does not exist.
  EXPECT_EQ(idsOf(await(repo().getRelatedByTodo(1))), (std::vector<std::int64_t>{3, 2, 2, 4}));
  EXPECT_TRUE(await(repo().getRelatedByTodo(6)).empty()) << "no relations at all";
  EXPECT_EQ(await(repo().getTodosRelations()).size(), 6u);
}

}  // namespace
}  // namespace vellora::test
