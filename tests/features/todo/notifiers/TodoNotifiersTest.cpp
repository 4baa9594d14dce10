/*
 * Drives the task notifiers against a scripted repository that holds each query until the test
 * answers or fails it, so the order of answers and change events is chosen by the test. Changes
 * reach the notifiers as announced events, which are gathered and applied when the event loop next
 * runs; the tests therefore call processEvents before they look at the result. The pure patch
 * functions are checked first with tables, then the notifiers around them, for the task list and
 * for the calendar range. Writes and statuses follow at the end.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <array>

#include "ScopedTimeZone.h"
#include "TaskRow.h"
#include "TestHelpers.h"
#include "fakes/ScriptedTodoRepository.h"
#include "features/todo/notifiers/TodoFromDayNotifier.h"
#include "features/todo/notifiers/TodoListNotifier.h"
#include "features/todo/notifiers/TodoStatusesNotifier.h"
#include "features/todo/notifiers/TodoWriteNotifiers.h"

namespace vellora::test {
namespace {

// The time is local, so the instant it names depends on the zone the process is in when this is
// called.
QDateTime at(int year, int month, int day, int hour, int minute = 0, int second = 0, int ms = 0) {
  return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), Qt::LocalTime);
}

// Project 1 is the default because most tests list project 1; passing {} makes a task without a
// project.
Todo task(std::int64_t id, const char* title, std::optional<std::int64_t> projectId = 1) {
  return test::TaskRow(id).titled(QString::fromUtf8(title)).inProject(projectId);
}

// Order and duplicates are kept, so comparing the result checks the places of the rows as well as
// which rows are there.
std::vector<std::int64_t> idsOf(const std::vector<Todo>& todos) {
  std::vector<std::int64_t> ids;
  for (const Todo& todo : todos) ids.push_back(todo.id);
  return ids;
}

// ---- Patching the loaded list from one change event.

struct PatchCase {
  const char* name;
  std::vector<Todo> before;
  TodoRepositoryEvent event;
  // Empty stands for a list of every project, which takes in an added task whatever its project.
  std::optional<std::int64_t> listedProject;
  std::vector<std::int64_t> ids;
  // Left empty where the ids alone tell the outcome; the titles are then not compared.
  std::vector<QString> titles;
};

TEST(TodoListPatch, AppliesEachEventKind) {
  // Id 1 stands in the list twice on purpose: a patch that stopped at the first match would leave
  // "a again" behind after an update or a removal.
  const std::vector<Todo> list{task(1, "a"), task(2, "b"), task(1, "a again")};
  const PatchCase cases[] = {
      {"add of the listed project comes first", list, TodoRepositoryAddEvent{task(9, "new")}, 1, {9, 1, 2, 1}, {}},
      {"add to a list of every project comes first",
       list,
       TodoRepositoryAddEvent{task(9, "new", 4)},
       {},
       {9, 1, 2, 1},
       {}},
      {"add of another project stays out", list, TodoRepositoryAddEvent{task(9, "other", 2)}, 1, {1, 2, 1}, {}},
      {"add without project stays out of a project's list",
       list,
       TodoRepositoryAddEvent{task(9, "none", {})},
       1,
       {1, 2, 1},
       {}},
      {"add seen already is replaced where it stands",
       list,
       TodoRepositoryAddEvent{task(2, "b2")},
       1,
       {1, 2, 1},
       {"a", "b2", "a again"}},
      {"update replaces every element with the id",
       list,
       TodoRepositoryUpdateEvent{task(1, "A")},
       1,
       {1, 2, 1},
       {"A", "b", "A"}},
      {"update of an unlisted task adds nothing",
       list,
       TodoRepositoryUpdateEvent{task(7, "x")},
       1,
       {1, 2, 1},
       {"a", "b", "a again"}},
      {"remove drops every element with the id", list, TodoRepositoryRemoveEvent{task(1, "a")}, 1, {2}, {}},
      {"remove of an unlisted task changes nothing", list, TodoRepositoryRemoveEvent{task(7, "x")}, 1, {1, 2, 1}, {}},
  };
  for (const PatchCase& c : cases) {
    std::vector<Todo> after = c.before;
    // The list is edited in place, so each case works on its own copy. The batch here has a single
    // event.
    TodoListNotifier::patch(after, {c.event}, c.listedProject);
    EXPECT_EQ(idsOf(after), c.ids) << c.name;
    if (!c.titles.empty()) {
      std::vector<QString> titles;
      for (const Todo& todo : after) titles.push_back(todo.title);
      EXPECT_EQ(titles, c.titles) << c.name;
    }
  }
}

// The events of a turn, applied together, leave the list that applying them one at a time leaves.
std::vector<Todo> patchedOneByOne(std::vector<Todo> todos, const std::vector<TodoRepositoryEvent>& events,
                                  std::optional<std::int64_t> listedProject) {
  // Batches of one are the reference the larger batches are measured against, since a batch of one
  // leaves nothing to merge.
  for (const TodoRepositoryEvent& event : events) TodoListNotifier::patch(todos, {event}, listedProject);
  return todos;
}

TEST(TodoListPatch, ABatchEndsAsItsEventsOneByOne) {
  // As above, id 1 is there twice, so the removal between arrivals has to drop two rows and leave
  // 2 and 3.
  const std::vector<Todo> list{task(1, "a"), task(2, "b"), task(3, "c"), task(1, "a again")};
  // Each row names the ids expected after the whole batch. For the re-added task: removing 2
  // leaves 1, 3, 1; adding 7 gives 7, 1, 3, 1; adding 2 again puts it in front, 2, 7, 1, 3, 1, and
  // not back in its old place.
  const struct {
    const char* name;
    std::vector<TodoRepositoryEvent> events;
    std::vector<std::int64_t> ids;
  } cases[] = {
      {"adds: the last added first",
       {TodoRepositoryAddEvent{task(7, "x")}, TodoRepositoryAddEvent{task(8, "y")},
        TodoRepositoryAddEvent{task(9, "z")}},
       {9, 8, 7, 1, 2, 3, 1}},
      {"added then updated keeps its place among the arrivals",
       {TodoRepositoryAddEvent{task(7, "x")}, TodoRepositoryAddEvent{task(8, "y")},
        TodoRepositoryUpdateEvent{task(7, "x2")}},
       {8, 7, 1, 2, 3, 1}},
      {"added then removed never shows",
       {TodoRepositoryAddEvent{task(7, "x")}, TodoRepositoryRemoveEvent{task(7, "x")}},
       {1, 2, 3, 1}},
      {"removed then re-added comes first",
       {TodoRepositoryRemoveEvent{task(2, "b")}, TodoRepositoryAddEvent{task(7, "x")},
        TodoRepositoryAddEvent{task(2, "b back")}},
       {2, 7, 1, 3, 1}},
      {"removed then updated stays out",
       {TodoRepositoryRemoveEvent{task(3, "c")}, TodoRepositoryUpdateEvent{task(3, "c2")}},
       {1, 2, 1}},
      {"updates of listed and unlisted tasks, and adds elsewhere",
       {TodoRepositoryUpdateEvent{task(1, "A")}, TodoRepositoryUpdateEvent{task(6, "unlisted")},
        TodoRepositoryAddEvent{task(5, "other project", 2)}, TodoRepositoryUpdateEvent{task(1, "AA")},
        TodoRepositoryAddEvent{task(3, "c seen")}},
       {1, 2, 3, 1}},
      {"a removal between arrivals",
       {TodoRepositoryAddEvent{task(7, "x")}, TodoRepositoryRemoveEvent{task(1, "a")},
        TodoRepositoryAddEvent{task(8, "y")}},
       {8, 7, 2, 3}},
  };
  for (const auto& c : cases) {
    std::vector<Todo> batched = list;
    TodoListNotifier::patch(batched, c.events, 1);
    EXPECT_EQ(idsOf(batched), c.ids) << c.name;
    // This compares whole tasks and not just ids, so a batch that kept an older title, such as "x"
    // where "x2" came later, fails here even with the right order.
    EXPECT_EQ(batched, patchedOneByOne(list, c.events, 1)) << c.name;
  }
}

// Holds a notifier with its repository and answers queries by their number. The repository is
// declared first because the notifier is constructed from it and must be destroyed before it.
class TodoListNotifierTest : public ::testing::Test {
 protected:
  ScriptedTodoRepository repository;
  TodoListNotifier notifier{repository};

  [[nodiscard]] std::vector<std::int64_t> shownIds() const {
    // The id -1, which no test gives a task, marks a state without a list, so that loading or an
    // error cannot be mistaken for a loaded list that is empty.
    const auto* loaded = std::get_if<TodoListLoadedState>(&notifier.state());
    return loaded ? idsOf(loaded->todos) : std::vector<std::int64_t>{-1};
  }
  void answer(std::size_t index, std::vector<Todo> todos) {
    // Queries are numbered in the order they were asked, from 0. The at() throws if the notifier
    // has not asked that many.
    repository.lists.at(index).answer(std::move(todos));
    // The answer reaches the notifier through the event loop; without this pass the state would
    // still be the one from before.
    QCoreApplication::processEvents();
  }
};

TEST_F(TodoListNotifierTest, StartsLoadingThenShowsTheAnswerOrTheErrorText) {
  // The notifier reports loading from its construction, before a load is asked for.
  EXPECT_TRUE(std::holds_alternative<TodoListLoadingState>(notifier.state()));
  notifier.loadTodos({.projectId = 1});
  answer(0, {task(1, "a")});
  EXPECT_EQ(shownIds(), (std::vector<std::int64_t>{1}));

  notifier.loadTodos({.projectId = 1});
  // A second load with the same parameters gives up the list on show and goes back to loading.
  EXPECT_TRUE(std::holds_alternative<TodoListLoadingState>(notifier.state()));
  repository.lists.at(1).fail("disk gone");
  QCoreApplication::processEvents();
  EXPECT_EQ(notifier.state(), TodoListState(TodoListErrorState{"disk gone"}));
}

// The answers are given in reverse: query 1, for "abc", first and query 0, for "ab", after it.
// Were the late answer taken, task 2 would show up for a search the user has already moved on
// from.
TEST_F(TodoListNotifierTest, OnlyTheNewestLoadAnswersWhateverOrderTheyFinishIn) {
  notifier.loadTodos({.search = "ab"});
  notifier.loadTodos({.search = "abc"});
  answer(1, {task(3, "abc")});
  answer(0, {task(2, "ab"), task(3, "abc")});
  EXPECT_EQ(shownIds(), (std::vector<std::int64_t>{3})) << "the older answer came last and is dropped";
}

TEST_F(TodoListNotifierTest, EventsDuringALoadAreAppliedToItsAnswer) {
  notifier.loadTodos({.projectId = 1});
  // No list exists yet to patch, so both events have to be kept until the answer is in.
  repository.announce(TodoRepositoryAddEvent{task(5, "new")});
  repository.announce(TodoRepositoryRemoveEvent{task(2, "gone")});
  // The query ran before both writes.
  answer(0, {task(1, "a"), task(2, "gone")});
  // The answer holds 1 and 2; the kept events put 5 in front and drop 2, which leaves 5, 1.
  EXPECT_EQ(shownIds(), (std::vector<std::int64_t>{5, 1}));

  // A query that ran after the write already holds the task: it is not listed twice.
  notifier.loadTodos({.projectId = 1});
  repository.announce(TodoRepositoryAddEvent{task(6, "newer")});
  answer(1, {task(6, "newer"), task(1, "a")});
  // The answer already has 6, so the kept add replaces that row where it stands instead of
  // inserting a second one.
  EXPECT_EQ(shownIds(), (std::vector<std::int64_t>{6, 1}));
}

// The repository refuses a search past its limit; the list shows that as a search that finds nothing.
TEST_F(TodoListNotifierTest, ASearchLongerThanTheRepositoryTakesListsNothing) {
  // The length is at the limit exactly, which is still allowed; the next search is one character
  // over it.
  notifier.loadTodos({.search = QString(GetAllTodosParams::kMaxSearchLength, 'x'), .projectId = 1});
  ASSERT_EQ(repository.listQueries.size(), 1u) << "a search at the limit is asked for";
  answer(0, {task(1, "a")});
  notifier.loadTodos({.search = QString(GetAllTodosParams::kMaxSearchLength + 1, 'x'), .projectId = 1});
  // No query was sent that the test could answer, so it waits for the notifier to finish by
  // itself.
  ASSERT_TRUE(waitUntil([&] { return !notifier.isLoading(); }));
  EXPECT_EQ(repository.listQueries.size(), 1u) << "one character more is not";
  // The outcome is a loaded list without tasks and not an error, which is why the event announced
  // next can be applied to it.
  EXPECT_EQ(notifier.state(), TodoListState(TodoListLoadedState{}));
  repository.announce(TodoRepositoryAddEvent{task(5, "new")});
  QCoreApplication::processEvents();
  EXPECT_EQ(shownIds(), (std::vector<std::int64_t>{5})) << "and it is patched like any other answer";
}

TEST_F(TodoListNotifierTest, EventsPatchOnlyALoadedList) {
  notifier.loadTodos({.projectId = 1});
  repository.lists.at(0).fail("boom");
  QCoreApplication::processEvents();
  repository.announce(TodoRepositoryAddEvent{task(5, "new")});
  EXPECT_TRUE(std::holds_alternative<TodoListErrorState>(notifier.state()));

  notifier.loadTodos({.search = "x", .projectId = 1});
  answer(1, {task(1, "a")});
  // Created after the load has been answered, so it counts the changes made by the two patches and
  // none from loading.
  QSignalSpy changes(&notifier, &StateNotifier::stateChanged);
  repository.announce(TodoRepositoryAddEvent{task(5, "does not match the search")});
  QCoreApplication::processEvents();
  // Task 8 is not in the list, so this update leaves the list as it was, yet it accounts for the
  // second of the two changes counted below.
  repository.announce(TodoRepositoryUpdateEvent{task(8, "unlisted")});
  QCoreApplication::processEvents();
  EXPECT_EQ(shownIds(), (std::vector<std::int64_t>{5, 1})) << "a new task of the project shows whatever the search";
  EXPECT_EQ(changes.count(), 2) << "every turn with events assigns a new loaded state, even an equal one";
}

// A view that follows `patched` sees the patched list in the state, before the state's watchers hear of it; a
// load's answer is no patch, but the events it missed are.
TEST_F(TodoListNotifierTest, AnnouncesEachPatchAfterAssigningItAndBeforeTheStateChange) {
  QSignalSpy changes(&notifier, &StateNotifier::stateChanged);
  // One entry for each patch: the ids it added, the list visible in the state at that moment, and
  // how many state changes had been announced by then.
  struct Seen {
    std::vector<std::int64_t> arrivals;
    std::vector<std::int64_t> shown;
    int changesBefore;
    // The defaulted comparison lets the whole record of patches be checked in one EXPECT_EQ, order
    // included.
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  QObject::connect(&notifier, &TodoListNotifier::patched, &notifier, [&](const TodoListChanges& patch) {
    // Reading the state inside the handler is the point: it shows that the patched list is
    // assigned before the signal goes out.
    seen.push_back({idsOf(patch.arrivals()), shownIds(), int(changes.count())});
  });
  notifier.loadTodos({.projectId = 1});
  repository.announce(TodoRepositoryAddEvent{task(5, "missed")});
  answer(0, {task(1, "a")});
  repository.announce(TodoRepositoryRemoveEvent{task(1, "a")});
  QCoreApplication::processEvents();
  // The load makes change 1 and its answer change 2. The missed add is then announced with 5, 1 on
  // show and 2 changes so far, and makes change 3; the removal is announced at 3 and makes change
  // 4. A removal has no arrivals, so that list is empty.
  EXPECT_EQ(seen, (std::vector<Seen>{{{5}, {5, 1}, 2}, {{}, {5}, 3}})) << "loading and the answer came first";
  EXPECT_EQ(changes.count(), 4);

  notifier.loadTodos({.projectId = 1});
  repository.lists.at(1).fail("boom");
  QCoreApplication::processEvents();
  repository.announce(TodoRepositoryAddEvent{task(6, "ignored")});
  // The event gets its turn before the check, so an unwanted patch would have been recorded by
  // then.
  QCoreApplication::processEvents();
  EXPECT_EQ(seen.size(), 2u) << "no list, no patch";
}

// Sixteen agents writing at once: the events that reach the list in one turn of the event loop are one patch and
// one new state, not one each, and the list ends as the events one by one would leave it.
TEST_F(TodoListNotifierTest, TheEventsOfATurnAreOnePatch) {
  notifier.loadTodos({.projectId = 1});
  answer(0, {task(1, "a"), task(2, "b")});
  QSignalSpy changes(&notifier, &StateNotifier::stateChanged);
  QSignalSpy patches(&notifier, &TodoListNotifier::patched);
  std::vector<TodoRepositoryEvent> burst;
  // Fifty new tasks, 100 to 149. The update added after them touches a task that was listed
  // before, so the batch mixes both kinds.
  for (std::int64_t id = 100; id < 150; ++id) burst.push_back(TodoRepositoryAddEvent{task(id, "agent's")});
  burst.push_back(TodoRepositoryUpdateEvent{task(2, "B")});
  for (const TodoRepositoryEvent& event : burst) repository.announce(event);
  // The events are announced within this function without the loop running, which makes them the
  // events of a single turn.
  EXPECT_EQ(changes.count(), 0) << "nothing is applied before the turn is over";
  QCoreApplication::processEvents();
  EXPECT_EQ(patches.count(), 1);
  EXPECT_EQ(changes.count(), 1);
  const std::vector<Todo> expected = patchedOneByOne({task(1, "a"), task(2, "b")}, burst, 1);
  EXPECT_EQ(std::get<TodoListLoadedState>(notifier.state()).todos, expected);
  // The 2 tasks of the answer and the 50 added ones. Each add goes in front of the one before, so
  // 149 ends up first.
  ASSERT_EQ(shownIds().size(), 52u);
  EXPECT_EQ(shownIds().front(), 149) << "the last created first";
}

TEST_F(TodoListNotifierTest, TasksForAYearByStartOrEndOrCoveringIt) {
  // Without a loaded list the result is empty, so callers may ask in any state.
  EXPECT_TRUE(notifier.getTodosForYear(2025).empty()) << "before any load";
  auto spanning = [](std::int64_t id, QDateTime start, QDateTime end) {
    Todo todo = task(id, "t");
    todo.startedAt = start;
    todo.completedAt = end;
    return todo;
  };
  notifier.loadTodos({});
  // The tasks sit on the edges of 2025: 1 ends in it, 2 starts before and ends after it, 3 starts
  // at its first instant, 4 starts in its last second, and 5 ends one second before it begins.
  answer(0, {spanning(1, at(2024, 12, 1, 9), at(2025, 1, 15, 9)), spanning(2, at(2024, 12, 1, 9), at(2026, 1, 15, 9)),
             spanning(3, at(2025, 1, 1, 0), at(2025, 1, 1, 1)),
             spanning(4, at(2025, 12, 31, 23, 59, 59), at(2026, 1, 1, 1)),
             spanning(5, at(2024, 12, 31, 23, 59, 59), at(2024, 12, 31, 23, 59, 59))});
  EXPECT_EQ(idsOf(notifier.getTodosForYear(2025)), (std::vector<std::int64_t>{1, 2, 3, 4})) << "2 covers 2025";
  // Task 2 belongs to 2024 as well, through its start, so one task can be returned for several
  // years. Tasks 3 and 4 start after 2024 has ended.
  EXPECT_EQ(idsOf(notifier.getTodosForYear(2024)), (std::vector<std::int64_t>{1, 2, 5}));
}

// ---- The calendar range.

TEST(TodoFromDayDayTest, TouchesTheDaysItStartsEndsOrSpans) {
  const QDate monday(2025, 5, 5);
  struct Case {
    const char* name;
    // The end counts as part of the task: one that ends at 00:00 touches the day that begins then,
    // while one ending half a second earlier does not.
    QDateTime start, end;
    QDate day;
    bool touches;
  } const cases[] = {
      {"evening to midnight: its own day", at(2025, 5, 5, 22), at(2025, 5, 6, 0), monday, true},
      {"evening to midnight: the next day", at(2025, 5, 5, 22), at(2025, 5, 6, 0), monday.addDays(1), true},
      {"ends 23:59:59.500: not the next day", at(2025, 5, 5, 10), at(2025, 5, 5, 23, 59, 59, 500), monday.addDays(1),
       false},
      {"ends 23:59:59.500: its own day", at(2025, 5, 5, 10), at(2025, 5, 5, 23, 59, 59, 500), monday, true},
      {"Monday to Wednesday spans Tuesday", at(2025, 5, 5, 10), at(2025, 5, 7, 10), monday.addDays(1), true},
      {"the day before", at(2025, 5, 5, 10), at(2025, 5, 5, 11), monday.addDays(-1), false},
      // The tests run in Europe/Berlin: 30 March 2025 has 23 hours, 26 October 2025 has 25.
      {"late on the short day: that day", at(2025, 3, 30, 23, 30), at(2025, 3, 30, 23, 45), QDate(2025, 3, 30), true},
      {"late on the short day: not the next", at(2025, 3, 30, 23, 30), at(2025, 3, 30, 23, 45), QDate(2025, 3, 31),
       false},
      {"late on the long day: that day", at(2025, 10, 26, 23, 30), at(2025, 10, 26, 23, 45), QDate(2025, 10, 26), true},
      {"early on the day after the long one: not the long day", at(2025, 10, 27, 0, 15), at(2025, 10, 27, 0, 30),
       QDate(2025, 10, 26), false},
  };
  // A day must not be taken as 24 hours. Midnight plus 24 hours is 01:00 of the next day on 30
  // March, and 23:00 of the same day on 26 October, which would lose the task at 23:30.
  for (const Case& c : cases) EXPECT_EQ(TodoFromDayNotifier::touchesDay(c.start, c.end, c.day), c.touches) << c.name;
}

// Days whose midnight does not exist start at their first instant: a task of an earlier day never shows on them.
TEST(TodoFromDayDayTest, TouchesItsOwnDaysInZonesWhoseMidnightIsSkipped) {
  // This must run while the row's zone is in force, because local time is resolved against the
  // zone of the process. That is why the table holds plain numbers and no finished QDateTime.
  const auto local = [](const std::array<int, 5>& t) {
    return QDateTime(QDate(t[0], t[1], t[2]), QTime(t[3], t[4]), Qt::LocalTime);
  };
  struct Row {
    const char* name;
    const char* zone;
    std::array<int, 5> start;  // y, m, d, h, min
    std::array<int, 5> end;
    QDate day;
    // False wherever the task lies on other days, even for the first day after it, whose start has
    // to be found without a midnight to begin from.
    bool touches;
  } const rows[] = {
      {"a task of August", "America/Santiago", {2026, 8, 20, 10, 0}, {2026, 8, 20, 11, 0}, {2026, 9, 6}, false},
      {"the day before", "America/Santiago", {2026, 9, 5, 10, 0}, {2026, 9, 5, 11, 0}, {2026, 9, 6}, false},
      {"at the first instant", "America/Santiago", {2026, 9, 6, 1, 0}, {2026, 9, 6, 2, 0}, {2026, 9, 6}, true},
      {"across the gap: the first day",
       "America/Santiago",
       {2026, 9, 5, 23, 30},
       {2026, 9, 6, 1, 30},
       {2026, 9, 5},
       true},
      {"across the gap: the second day",
       "America/Santiago",
       {2026, 9, 5, 23, 30},
       {2026, 9, 6, 1, 30},
       {2026, 9, 6},
       true},
      {"before a skipped day", "Pacific/Apia", {2011, 12, 29, 10, 0}, {2011, 12, 29, 11, 0}, {2011, 12, 30}, false},
      {"after a skipped day", "Pacific/Apia", {2011, 12, 31, 10, 0}, {2011, 12, 31, 11, 0}, {2011, 12, 30}, false},
      {"the day before", "Asia/Beirut", {2026, 3, 28, 10, 0}, {2026, 3, 28, 11, 0}, {2026, 3, 29}, false},
      {"at the first instant", "Asia/Beirut", {2026, 3, 29, 1, 0}, {2026, 3, 29, 2, 0}, {2026, 3, 29}, true},
      {"across the gap", "Europe/Berlin", {2026, 3, 29, 1, 30}, {2026, 3, 29, 3, 30}, {2026, 3, 29}, true},
      {"across the gap: not the next day",
       "Europe/Berlin",
       {2026, 3, 29, 1, 30},
       {2026, 3, 29, 3, 30},
       {2026, 3, 30},
       false},
      {"just after midnight", "Australia/Lord_Howe", {2026, 10, 4, 23, 45}, {2026, 10, 5, 0, 15}, {2026, 10, 5}, true},
      {"the day before", "Australia/Lord_Howe", {2026, 10, 4, 10, 0}, {2026, 10, 4, 11, 0}, {2026, 10, 5}, false},
  };
  // Two zones need a word. Apia left out 30 December 2011 altogether, so neither the task before
  // nor the one after may touch that date. Lord Howe moves its clocks by half an hour, so a
  // correction by whole hours would misplace the midnight after 4 October 2026.
  for (const Row& r : rows) {
    // Set before the times are built, and for this row alone, so that both times and the day are
    // read in the same zone.
    const ScopedTimeZone zone(r.zone);
    EXPECT_EQ(TodoFromDayNotifier::touchesDay(local(r.start), local(r.end), r.day), r.touches)
        << r.zone << ": " << r.name;
  }
}

// The title follows from the id, so two tasks made with the same id, times and project are equal.
// The case of an event the range has seen already relies on that.
Todo timed(std::int64_t id, const QDateTime& start, const QDateTime& end, std::optional<std::int64_t> project = 1) {
  Todo todo = task(id, "timed", project);
  todo.title = QStringLiteral("Task %1").arg(id);
  todo.startedAt = start;
  todo.completedAt = end;
  return todo;
}

TEST(TodoFromDayNotifierTest, PatchesItsRangeAsAFreshReadOfItWouldList) {
  // May 2025 of project 1; the range holds tasks 2, 4 and 6 before each event.
  const TodoFromDayLoadedState may{
      {timed(2, at(2025, 5, 2, 9), at(2025, 5, 2, 10)), timed(4, at(2025, 5, 10, 9), at(2025, 5, 10, 10)),
       timed(6, at(2025, 5, 30, 9), at(2025, 5, 30, 10))},
      at(2025, 5, 1, 12),
      at(2025, 5, 31, 12),
      1};
  // The bounds of the range are at 12:00, but its first and last day count in full: 00:00 on 1 May
  // is inside. The case for 23:59:59 starts on 1 June, so its end alone can place it in the range.
  struct Case {
    const char* name;
    std::vector<TodoRepositoryEvent> events;
    // The rows stand in ascending order of id, unlike the task list, where a new task goes to the
    // front.
    std::vector<std::int64_t> ids;
    // The ids whose rows differ before and after the batch. In the last case 5 is added and
    // removed again and so is missing, 2 leaves and comes back with new times, 1 is new and 6
    // goes: 1, 2, 6.
    std::vector<std::int64_t> changed;
  } const cases[] = {
      {"a new task in the range takes its place by id",
       {TodoRepositoryAddEvent{timed(3, at(2025, 5, 5, 9), at(2025, 5, 5, 10))}},
       {2, 3, 4, 6},
       {3}},
      {"the range is of whole days: 00:00 of the first",
       {TodoRepositoryAddEvent{timed(1, at(2025, 5, 1, 0), at(2025, 5, 1, 0))}},
       {1, 2, 4, 6},
       {1}},
      {"and 23:59:59 of the last",
       {TodoRepositoryAddEvent{timed(9, at(2025, 6, 1, 0), at(2025, 5, 31, 23, 59, 59))}},
       {2, 4, 6, 9},
       {9}},
      {"a task spanning the range",
       {TodoRepositoryAddEvent{timed(7, at(2025, 4, 1, 9), at(2025, 7, 1, 9))}},
       {2, 4, 6, 7},
       {7}},
      {"a task after the range is not listed",
       {TodoRepositoryAddEvent{timed(8, at(2025, 6, 1, 0), at(2025, 6, 2, 9))}},
       {2, 4, 6},
       {}},
      {"nor one of another project",
       {TodoRepositoryAddEvent{timed(3, at(2025, 5, 5, 9), at(2025, 5, 5, 10), 2)}},
       {2, 4, 6},
       {}},
      {"an update moving a task out of the range drops it",
       {TodoRepositoryUpdateEvent{timed(4, at(2025, 8, 1, 9), at(2025, 8, 1, 10))}},
       {2, 6},
       {4}},
      {"or to another project",
       {TodoRepositoryUpdateEvent{timed(4, at(2025, 5, 10, 9), at(2025, 5, 10, 10), 2)}},
       {2, 6},
       {4}},
      {"a removal", {TodoRepositoryRemoveEvent{timed(2, at(2025, 5, 2, 9), at(2025, 5, 2, 10))}}, {4, 6}, {2}},
      {"an event the range has seen changes nothing",
       {TodoRepositoryUpdateEvent{timed(6, at(2025, 5, 30, 9), at(2025, 5, 30, 10))}},
       {2, 4, 6},
       {}},
      {"the last event about a task decides",
       {TodoRepositoryAddEvent{timed(5, at(2025, 5, 5, 9), at(2025, 5, 5, 10))},
        TodoRepositoryRemoveEvent{timed(5, at(2025, 5, 5, 9), at(2025, 5, 5, 10))},
        TodoRepositoryUpdateEvent{timed(2, at(2025, 9, 2, 9), at(2025, 9, 2, 10))},
        TodoRepositoryUpdateEvent{timed(2, at(2025, 5, 3, 9), at(2025, 5, 3, 10))},
        TodoRepositoryAddEvent{timed(1, at(2025, 5, 3, 9), at(2025, 5, 3, 10))},
        TodoRepositoryRemoveEvent{timed(6, at(2025, 5, 30, 9), at(2025, 5, 30, 10))}},
       {1, 2, 4},
       {1, 2, 6}},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, since patch edits the range it is given; the original stays as
    // the state a follower starts from.
    TodoFromDayLoadedState range = may;
    // The range is updated in place, and what is returned is the net difference, one change for
    // each task that ended up different.
    const std::vector<TodoFromDayChange> changes = TodoFromDayNotifier::patch(range, c.events);
    EXPECT_EQ(idsOf(range.todos), c.ids) << c.name;
    std::vector<std::int64_t> changed;
    for (const TodoFromDayChange& change : changes) changed.push_back(change.id());
    EXPECT_EQ(changed, c.changed) << c.name;
    // A view holding the range as it was reaches the same tasks from the changes alone.
    std::vector<Todo> followed = may.todos;
    TodoFromDayNotifier::apply(followed, changes);
    EXPECT_EQ(followed, range.todos) << c.name;
    // What patch keeps has to pass the same membership test on its own, so the two cannot drift
    // apart.
    for (const Todo& todo : range.todos) EXPECT_TRUE(TodoFromDayNotifier::belongsTo(todo, range)) << c.name;
  }
  // A move within the range keeps the row, so its change has both sides: the old row on 10 May and
  // the new one on 11 May.
  TodoFromDayLoadedState range = may;
  const std::vector<TodoFromDayChange> moved =
      TodoFromDayNotifier::patch(range, {TodoRepositoryUpdateEvent{timed(4, at(2025, 5, 11, 9), at(2025, 5, 11, 10))}});
  // Stops the test here if there is no change, because the next lines read the first one.
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].before, may.todos[1]) << "a change carries the row as the range held it";
  EXPECT_EQ(moved[0].after->startedAt, at(2025, 5, 11, 9));
}

TEST(TodoFromDayNotifierTest, FollowsChangeEventsWithoutReadingOneUpdatePerTurnAndAppliesThoseOfALoadToItsAnswer) {
  ScriptedTodoRepository repository;
  TodoFromDayNotifier notifier(repository);
  EXPECT_TRUE(notifier.getFromDay(at(2025, 5, 5, 12)).empty()) << "before any load";
  repository.announce(TodoRepositoryAddEvent{timed(1, at(2025, 5, 5, 9), at(2025, 5, 5, 10))});
  QCoreApplication::processEvents();
  // With no range fetched there is nothing to patch, and the event does not cause a read either.
  EXPECT_TRUE(repository.ranges.empty());
  EXPECT_TRUE(std::holds_alternative<TodoFromDayInitialState>(notifier.state())) << "ignored while initial";

  notifier.fetch(at(2025, 5, 1, 0), at(2025, 5, 31, 0), 1);
  const Todo monday = timed(3, at(2025, 5, 5, 9), at(2025, 5, 5, 10));
  // This event has its turn of the loop before the answer comes, so it must be kept across turns
  // and not just within one.
  repository.announce(TodoRepositoryAddEvent{timed(2, at(2025, 5, 6, 9), at(2025, 5, 6, 10))});
  QCoreApplication::processEvents();
  repository.ranges.at(0).answer({monday});
  QCoreApplication::processEvents();
  EXPECT_EQ(repository.ranges.size(), 1u) << "events are followed, not read again";
  // The hour passed in does not matter: 23:00 finds the task from 09:00 to 10:00, as the day is
  // what is asked for.
  EXPECT_EQ(idsOf(notifier.getFromDay(at(2025, 5, 5, 23))), (std::vector<std::int64_t>{3}));
  EXPECT_EQ(idsOf(notifier.getFromDay(at(2025, 5, 6, 0))), (std::vector<std::int64_t>{2}))
      << "the task added during the load reaches its answer";

  QSignalSpy patches(&notifier, &TodoFromDayNotifier::patched);
  // Both spies are created after the load, so each counts just what the burst below brings about.
  QSignalSpy states(&notifier, &StateNotifier::stateChanged);
  // An agent's burst: 50 updates and a removal in one turn of the event loop.
  for (int i = 0; i < 50; ++i)
    repository.announce(TodoRepositoryUpdateEvent{timed(10 + i, at(2025, 5, 7, 9), at(2025, 5, 7, 10))});
  repository.announce(TodoRepositoryRemoveEvent{monday});
  EXPECT_EQ(states.count(), 0) << "nothing before the turn is over";
  QCoreApplication::processEvents();
  EXPECT_EQ(patches.count(), 1);
  EXPECT_EQ(states.count(), 1);
  // Repeated as an ASSERT because the next line reads the first recorded signal, which has to
  // exist.
  ASSERT_EQ(patches.count(), 1);
  // The 50 updated tasks and the removed one each give a change, all carried by a single signal.
  EXPECT_EQ(patches.at(0).at(0).value<std::vector<TodoFromDayChange>>().size(), 51u);
  EXPECT_EQ(repository.ranges.size(), 1u);
  // None of these tasks was in the range before. An update about an unknown task that falls in the
  // range adds it here, while the task list ignores an update of a task it does not show.
  EXPECT_EQ(notifier.getFromDay(at(2025, 5, 7, 12)).size(), 50u);
  EXPECT_TRUE(notifier.getFromDay(at(2025, 5, 5, 12)).empty());
  EXPECT_TRUE(std::holds_alternative<TodoFromDayLoadedState>(notifier.state()));
}

// Both tasks lie in both windows, March to June and April to July, so their dates cannot decide
// which of them is shown. What counts is which window was asked for last.
TEST(TodoFromDayNotifierTest, OnlyTheNewestWindowFillsTheRangeWhateverOrderTheAnswersComeIn) {
  ScriptedTodoRepository repository;
  TodoFromDayNotifier notifier(repository);
  Todo june = task(4, "june");
  june.startedAt = at(2025, 6, 10, 9);
  june.completedAt = at(2025, 6, 10, 10);
  Todo may = task(3, "may");
  may.startedAt = at(2025, 5, 5, 9);
  may.completedAt = at(2025, 5, 5, 10);

  notifier.fetch(at(2025, 3, 1, 0), at(2025, 6, 30, 0), 1);
  notifier.fetch(at(2025, 4, 1, 0), at(2025, 7, 31, 0), 1);
  // The newer window is answered first, so the older answer arrives when a range is already loaded
  // and must not replace it.
  repository.ranges.at(1).answer({june});
  QCoreApplication::processEvents();
  repository.ranges.at(0).answer({may});
  QCoreApplication::processEvents();
  const auto* loaded = std::get_if<TodoFromDayLoadedState>(&notifier.state());
  // The lines below dereference the pointer, so the test has to stop if the state is not a loaded
  // one.
  ASSERT_NE(loaded, nullptr);
  // The range carries the bounds of the second fetch, which later events are then measured
  // against.
  EXPECT_EQ(loaded->from, at(2025, 4, 1, 0));
  EXPECT_EQ(idsOf(loaded->todos), (std::vector<std::int64_t>{4}));
}

// ---- Writes.

TEST(TodoWriteNotifiersTest, ReportThroughStateAndFailTheirFutureWithTheError) {
  ScriptedTodoRepository repository;
  TodoCreateNotifier create(repository);
  TodoDeleteNotifier remove(repository);
  EXPECT_TRUE(std::holds_alternative<TodoCreateInitialState>(create.state()));

  // Holding the write keeps it unfinished, so that the loading state can be seen before the write
  // is released.
  repository.holdWrites = true;
  QFuture<void> created = create.createTodo({.title = "t"});
  EXPECT_TRUE(std::holds_alternative<TodoCreateLoadingState>(create.state()));
  repository.releaseWrites();
  // The state is read after the future has finished; by then it must already say success.
  await(created);
  EXPECT_TRUE(std::holds_alternative<TodoCreateSuccessState>(create.state()));

  // Nothing releases this second write, so holding is switched off to let the deletion finish with
  // its error.
  repository.holdWrites = false;
  repository.writeError = "Failed to delete todo";
  // The caller gets the repository's text through the future, and the notifier's state turns to an
  // error as well, so either can be used to report it.
  EXPECT_EQ(errorOf(remove.deleteTodo(4)), "Failed to delete todo");
  EXPECT_TRUE(std::holds_alternative<TodoDeleteErrorState>(remove.state()));
}

// ---- Statuses.

// A status someone else added (an agent) reaches the board's columns without a restart or a change of project: a
// write announced for the notifier's project reloads it in place (never through Loading, so no column goes for a
// moment), a burst costs one read, another project's write none, and a failed reload keeps the statuses shown.
TEST(TodoStatusesNotifierTest, AnnouncedStatusWritesOfItsProjectReloadItInPlace) {
  ScriptedTodoRepository repository;
  repository.statuses = {{.id = 1, .name = "Pending", .color = 0, .projectId = 1}};
  TodoStatusesNotifier notifier(repository);
  // The first load is finished before the handler is connected, so its own states are not
  // recorded.
  await(notifier.loadStatuses(1));
  ASSERT_EQ(repository.statusReads, 1);
  std::vector<std::string> seen;
  QObject::connect(&notifier, &TodoStatusesNotifier::stateChanged, [&] {
    const auto* shown = std::get_if<TodoStatusesSuccessState>(&notifier.state());
    // A state other than success is recorded as "not shown", so a reload that passed through
    // loading would leave an extra entry.
    seen.push_back(shown ? std::to_string(shown->statuses.size()) + " statuses" : "not shown");
  });

  repository.statuses.push_back({.id = 9, .name = "Blocked", .color = 0, .projectId = 1});
  // Project 2 is not the one loaded, so this announcement must add nothing to the count of reads.
  emit repository.statusesChanged(2);
  for (int i = 0; i < 50; ++i) emit repository.statusesChanged(1);
  QCoreApplication::processEvents();
  // One read for the first load and one for the 50 announcements together.
  EXPECT_EQ(repository.statusReads, 2);
  EXPECT_EQ(seen, std::vector<std::string>{"2 statuses"});

  repository.statusReadError = "database is locked";
  emit repository.statusesChanged(1);
  QCoreApplication::processEvents();
  // The count of 3 shows that the reload was tried and failed, so the unchanged record below is
  // not the result of a skipped read.
  EXPECT_EQ(repository.statusReads, 3);
  EXPECT_EQ(seen, std::vector<std::string>{"2 statuses"}) << "the last statuses stay";
}

}  // namespace
}  // namespace vellora::test
