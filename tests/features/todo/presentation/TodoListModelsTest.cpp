/*
 * Drives the task list page's model, its filter sheet, its delete dialog and its status list
 * without a window, against repositories that the test answers by hand. A load goes from the page
 * to the scripted repository, which records the query in `listQueries` and keeps the request open
 * in `lists` until the test answers it; the rows then reach the card model as the event loop runs.
 * Changes made elsewhere enter through `announce()`. Order matters throughout: a baseline load
 * comes before the signal spies and counters, so that they measure the step under test alone, and
 * writes are held before the call that has to overlap with them.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QColor>
#include <QSignalSpy>
#include <QTest>

#include "TestHelpers.h"
#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "fakes/FakeLocaleStorage.h"
#include "fakes/FakeProjectRepository.h"
#include "fakes/ScriptedTodoRepository.h"
#include "fakes/TaskStatesScope.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/todo/notifiers/TodoListPrefetch.h"
#include "features/todo/notifiers/TodoProviders.h"
#include "features/todo/notifiers/TodoStatusesProvider.h"
#include "features/todo/presentation/ActiveStatuses.h"
#include "features/todo/presentation/DeleteTodoModel.h"
#include "features/todo/presentation/TodoFilterModel.h"
#include "features/todo/presentation/TodoFilterResult.h"
#include "features/todo/presentation/TodoScreenModel.h"

namespace vellora::test {
namespace {

// The task states of one scope over a scripted task repository, with project 1 active.
class TodoModelsTest : public ::testing::Test, protected TaskStatesScope {
 protected:
  // A list page whose first load has been asked for (and answered with `todos`).
  void openPage(std::vector<Todo> todos = {}) {
    // The project is set before the page gets its scope, so that the first query already names
    // `home`; the other way round the page could ask once without it and once with it. The fixed
    // clock gives quick create a start time that a test can compare exactly.
    await(activeProject->setActiveProject(home));
    page.setClock([] { return QDateTime(QDate(2025, 5, 3), QTime(9, 30), Qt::LocalTime); });
    page.setScope(scope);
    QCoreApplication::processEvents();
    // A failed ASSERT returns from this helper alone, not from the test that called it, which is
    // why callers wrap `openPage()` in ASSERT_NO_FATAL_FAILURE. It also keeps `answerLast()` from
    // taking `back()` of an empty list.
    ASSERT_EQ(repository.lists.size(), 1u);
    answerLast(std::move(todos));
  }
  // Resolves the newest request, so a list request must have been made before. The event loop runs
  // afterwards because the page takes the answer in there, not inside `answer()`.
  void answerLast(std::vector<Todo> todos) {
    repository.lists.back().answer(std::move(todos));
    QCoreApplication::processEvents();
  }
  // Waits out the search pause.
  void pause() { QTest::qWait(TodoScreenModel::kSearchPauseMs + 60); }

  // As a member of the derived fixture the page is destroyed before the `TaskStatesScope` base,
  // and so before the scope it was given.
  TodoScreenModel page;
};

TEST_F(TodoModelsTest, TheFirstLoadAsksForTheActiveProjectAndFollowsItsChange) {
  ASSERT_NO_FATAL_FAILURE(openPage());
  // Comparing the whole parameter struct also proves that no search, priority, status or urgency
  // slipped into the first query.
  EXPECT_EQ(repository.listQueries.back(), (GetAllTodosParams{.projectId = home.id}));
  EXPECT_EQ(page.status(), LoadStatus::Loaded);

  // Restored or chosen later, the project reloads the page.
  const Project work = projects.add("Work");
  // This load is left unanswered: the query is recorded when it is asked, which is all these
  // checks need.
  await(activeProject->setActiveProject(work));
  EXPECT_EQ(repository.listQueries.back().projectId, work.id);
  await(activeProject->clearActiveProject());
  EXPECT_EQ(repository.listQueries.back().projectId, std::nullopt) << "no project: every project's tasks";
}

TEST_F(TodoModelsTest, TheFirstLoadWaitsForTheStoredProjectInsteadOfListingEveryProject) {
  storage.values["active_project_id"] = std::int64_t(home.id);
  // `openPage()` cannot be used here, as it chooses the project itself. The page gets its scope
  // before the restore begins, which is the moment a hasty load would ask with no project.
  page.setScope(scope);
  QFuture<void> restored = activeProject->init();
  await(restored);
  QCoreApplication::processEvents();
  // A load made before the restore finished would have been the first of two queries, so the count
  // proves the waiting and the next line proves the project.
  ASSERT_EQ(repository.listQueries.size(), 1u);
  EXPECT_EQ(repository.listQueries.front().projectId, home.id);
}

TEST_F(TodoModelsTest, TypingSearchesOnceAfterThePauseWithTheUntrimmedTextAndTheFilters) {
  ASSERT_NO_FATAL_FAILURE(openPage());
  // Two priorities and one status give the badge its 3. The priorities are passed as high, low and
  // expected in the query below as low, high, so the order of choice does not reach the
  // repository.
  page.applyFilters({.priorities = {TodoPriority::high, TodoPriority::low}, .statusIds = {7}});
  EXPECT_EQ(repository.listQueries.size(), 2u) << "applying the sheet loads at once";
  EXPECT_EQ(page.filterCount(), 3);

  for (const char* text : {"p", "pl", "pla", "plan", "plan "}) page.setSearchText(text);
  EXPECT_EQ(repository.listQueries.size(), 2u) << "nothing while typing";
  pause();
  ASSERT_EQ(repository.listQueries.size(), 3u) << "one load for five keystrokes";
  // The trailing space of the last keystroke has to survive: "plan " is searched, not "plan".
  EXPECT_EQ(repository.listQueries.back(), (GetAllTodosParams{.search = "plan ",
                                                              .priorities = {TodoPriority::low, TodoPriority::high},
                                                              .statusIds = {7},
                                                              .projectId = home.id}));

  // Moving the cursor searches again with the same text.
  page.searchEdited();
  // The count goes from 3 to 4 although the text did not change, so the page must not skip a
  // search for being equal to the last one.
  pause();
  EXPECT_EQ(repository.listQueries.size(), 4u);
  EXPECT_EQ(repository.listQueries.back().search, "plan ");
}

TEST_F(TodoModelsTest, TheBadgeCountsPrioritiesAndStatusesNotUrgency) {
  ASSERT_NO_FATAL_FAILURE(openPage());
  page.applyFilters({.isUrgent = true});
  EXPECT_EQ(page.filterCount(), 0);
  EXPECT_EQ(repository.listQueries.back().isUrgent, true);
  // An explicit false has to leave the query as `nullopt`. Passed on as false it would ask for the
  // tasks that are not urgent, which is a different list.
  page.applyFilters({.priorities = {TodoPriority::medium}, .isUrgent = false});
  EXPECT_EQ(page.filterCount(), 1);
  EXPECT_EQ(repository.listQueries.back().isUrgent, std::nullopt) << "the urgent filter is true or not set";
}

TEST_F(TodoModelsTest, QuickCreateStoresTheTextAsItStandsThenClearsTheField) {
  ASSERT_NO_FATAL_FAILURE(openPage());
  page.setSearchText(" Call ");
  // Holding the write keeps the first creation running, so that the second `quickCreate()` really
  // meets one in progress. Without it the first could finish and the second would be a creation of
  // its own.
  repository.holdWrites = true;
  page.quickCreate();
  page.quickCreate();
  EXPECT_TRUE(page.creating());
  ASSERT_EQ(repository.created.size(), 1u) << "a second tap while it runs creates nothing";
  EXPECT_EQ(page.searchText(), " Call ") << "kept until stored";
  const CreateTodoParams& params = repository.created.front();
  const QDateTime now(QDate(2025, 5, 3), QTime(9, 30), Qt::LocalTime);
  // The page's clock stands at 9:30 on 3 May, so the task starts then and is due 86400 seconds,
  // one day, later. The title keeps both of its spaces.
  EXPECT_EQ(params, (CreateTodoParams{.title = " Call ",
                                      .description = QString(),
                                      .startedAt = now,
                                      .completedAt = now.addSecs(86400),
                                      .projectId = home.id}));
  repository.releaseWrites();
  // The write's result comes back through the event loop, so the end of `creating()` has to be
  // waited for after the release.
  ASSERT_TRUE(waitUntil([&] { return !page.creating(); }));
  EXPECT_EQ(page.searchText(), "");
  EXPECT_EQ(page.createError(), "");
}

TEST_F(TodoModelsTest, QuickCreateRefusesABlankOrLongTitleAndShowsAFailedWrite) {
  ASSERT_NO_FATAL_FAILURE(openPage());
  struct Refused {
    const char* name;
    QString text;
    QString error;
  };
  // The texts lie on the wrong side of each bound: zero characters, three that are all spaces, and
  // 256 where 255 is the most allowed.
  const Refused refused[] = {{"no text (Enter in the empty field)", "", "Cannot be empty"},
                             {"spaces are no title", "   ", "Cannot be empty"},
                             {"over the title's limit", QString(256, 'x'), "Must at most be 255 characters long."}};
  for (const Refused& c : refused) {
    page.setSearchText(c.text);
    page.quickCreate();
    EXPECT_EQ(page.createError(), c.error) << c.name;
  }
  EXPECT_TRUE(repository.created.empty()) << "checked before writing";

  // The refusal goes with its cause: an edited text, or the page going out of sight.
  page.setSearchText(QString(255, 'x'));
  // The last case of the loop left its error standing, so this check starts with something to
  // clear. Setting another text clears it without a new `quickCreate()`.
  EXPECT_EQ(page.createError(), "");
  page.setSearchText(QString(256, 'x'));
  page.quickCreate();
  // Makes sure there is an error again before the page is left; otherwise the check after
  // `pageLeft()` would pass without proving anything.
  ASSERT_NE(page.createError(), "");
  page.pageLeft();
  EXPECT_EQ(page.createError(), "");

  // A failed write says so in the page's language; the repository's English goes to the debug log.
  page.setSearchText("Buy milk");
  repository.writeError = "Failed to create todo";
  page.quickCreate();
  // `creating()` is already true when `quickCreate()` returns, so waiting for false waits for the
  // end of this write and cannot pass too early.
  ASSERT_TRUE(waitUntil([&] { return !page.creating(); }));
  EXPECT_EQ(page.createError(), "The task could not be saved. Try again.");
  EXPECT_EQ(page.searchText(), "Buy milk") << "the text stays for another try";
  // Quick create asks for the list without the search before it writes, so a failed write has to
  // ask once more with the text that is still in the field.
  EXPECT_EQ(repository.listQueries.back().search, "Buy milk") << "and the list shows its search again";

  // A full disk is the one failure the user can mend, so it is named.
  repository.diskFull = true;
  // `writeError` still holds the text of the previous step, so the expected message also shows
  // that a full disk takes precedence over the general failure text.
  page.quickCreate();
  ASSERT_TRUE(waitUntil([&] { return !page.creating(); }));
  EXPECT_EQ(page.createError(), "The disk is full. Free up some space, then try again.");
}

// Builds a task from 22:00 to 06:00 the next day (eight hours), so that the time texts of a card
// can be checked across midnight. The project defaults to 1; a test with a fixture passes
// `home.id` instead.
Todo card(std::int64_t id, const char* title, std::int64_t projectId = 1) {
  Todo todo;
  todo.id = id;
  todo.title = QString::fromUtf8(title);
  todo.startedAt = QDateTime(QDate(2025, 5, 3), QTime(22, 0), Qt::LocalTime);
  todo.completedAt = todo.startedAt.addSecs(8 * 3600);
  todo.projectId = projectId;
  return todo;
}

// A quick-created task comes first, as one created in the editor does, and the list never shows it alone: the
// list without the search is asked for before the write, so the task reaches it as a change event; clearing the
// field loads nothing more.
TEST_F(TodoModelsTest, QuickCreateListsTheNewTaskFirstWithoutASecondLoad) {
  ASSERT_NO_FATAL_FAILURE(openPage({card(1, "a", home.id), card(2, "b", home.id)}));
  page.setSearchText("Water");
  pause();
  // The search for "Water" finds nothing, so the page is empty when the task is created. That is
  // the situation in which the new task could flash up alone.
  answerLast({});
  // Two loads have been asked for by now, the first one and the search. Quick create makes it
  // three, and the last search of this test four.
  const std::size_t loads = repository.listQueries.size();
  QSignalSpy created(&page, &TodoScreenModel::quickCreated);
  repository.holdWrites = true;
  page.quickCreate();
  ASSERT_EQ(repository.listQueries.size(), loads + 1);
  EXPECT_EQ(repository.listQueries.back(), (GetAllTodosParams{.projectId = home.id})) << "asked before the write";
  // The event comes while the list without the search is still unanswered, and the answer below
  // holds tasks 1 and 2 alone. Task 3 can therefore reach the page through the event only, which
  // must be kept until the answer and then put in front: 3, 1, 2.
  repository.announce(TodoRepositoryAddEvent{card(3, "Water", home.id)});
  answerLast({card(1, "a", home.id), card(2, "b", home.id)});
  std::vector<std::int64_t> shown;
  for (const Todo& todo : page.todos()->rows()) shown.push_back(todo.id);
  EXPECT_EQ(shown, (std::vector<std::int64_t>{3, 1, 2}));
  repository.releaseWrites();
  ASSERT_TRUE(waitUntil([&] { return !page.creating(); }));
  EXPECT_EQ(page.searchText(), "");
  EXPECT_EQ(created.count(), 1);
  // Clearing the field starts the search pause like any edit, so the test has to sit it out before
  // it can say that no further load followed.
  pause();
  EXPECT_EQ(repository.listQueries.size(), loads + 1) << "the cleared field's search step loads nothing again";
  // Guards against skipping too much: the step passed over after a creation must not swallow a
  // search the user types next.
  page.setSearchText("a");
  pause();
  EXPECT_EQ(repository.listQueries.size(), loads + 2) << "the next search loads as always";
}

// The cards follow a turn's patch in one pass and end where comparing the whole list would, with the signals a
// view needs (checked by the model tester).
TEST(TodoRowsModelTest, FollowsEachPatchLikeTheWholeList) {
  const std::vector<Todo> start{card(1, "a"), card(2, "b"), card(3, "c"), card(4, "d"), card(5, "e")};
  // The turns build on each other. The list 1 to 5 becomes 6, 1, 2, 3, 4, 5, stays so when a task
  // of project 2 is added, and loses task 1. The fourth change of order comes from the mixed turn,
  // which ends as 9, 8, 6, 2, 5; the last turn takes 5 out and puts it back in front. That gives
  // the titles checked at the end.
  const struct {
    const char* name;
    std::vector<TodoRepositoryEvent> events;
  } turns[] = {
      {"one added", {TodoRepositoryAddEvent{card(6, "new")}}},
      {"added elsewhere", {TodoRepositoryAddEvent{card(7, "other project", 2)}}},
      {"one updated", {TodoRepositoryUpdateEvent{card(2, "B")}}},
      {"one removed", {TodoRepositoryRemoveEvent{card(1, "a")}}},
      {"several added with updates and removals between",
       {TodoRepositoryAddEvent{card(8, "x")}, TodoRepositoryRemoveEvent{card(3, "c")},
        TodoRepositoryUpdateEvent{card(5, "E")}, TodoRepositoryAddEvent{card(9, "y")},
        TodoRepositoryRemoveEvent{card(4, "d")}, TodoRepositoryUpdateEvent{card(8, "x2")}}},
      {"removed and back", {TodoRepositoryRemoveEvent{card(5, "E")}, TodoRepositoryAddEvent{card(5, "E again")}}},
  };
  TodoRowsModel followed;
  // In Fatal mode the tester stops the program at the first signal that does not fit the rows. It
  // is attached while the model is empty, so that it also sees the first fill.
  QAbstractItemModelTester followedTester(&followed, QAbstractItemModelTester::FailureReportingMode::Fatal);
  TodoRowsModel compared;
  QAbstractItemModelTester comparedTester(&compared, QAbstractItemModelTester::FailureReportingMode::Fatal);
  followed.setRows(start);
  std::vector<Todo> list = start;
  for (const auto& turn : turns) {
    // `patch()` changes `list` in place and returns the steps for the cards, so it has to run
    // before `compared` is given the same list. `followed` sees the steps alone and `compared` the
    // whole result; equal rows mean that the two ways agree.
    followed.apply(TodoListNotifier::patch(list, turn.events, 1));
    compared.setRows(list);
    EXPECT_EQ(followed.rows(), compared.rows()) << turn.name;
  }
  EXPECT_EQ(followed.listDiffs(), 1u) << "only the first list was compared";
  std::vector<QString> titles;
  for (int row = 0; row < followed.rowCount(); ++row) titles.push_back(followed.get(row).value("title").toString());
  EXPECT_EQ(titles, (std::vector<QString>{"E again", "y", "x2", "new", "B"}));
  // Row 4 is task 2, which runs from 22:00 for eight hours: 22 + 8 = 30, shown as 06:00.
  EXPECT_EQ(followed.get(4).value("startTime"), "22:00");
  EXPECT_EQ(followed.get(4).value("endTime"), "06:00");
}

// The page's cards follow change events with the rows they touch; only a load's answer is compared with the whole
// list shown.
TEST_F(TodoModelsTest, AnEventReachesTheCardsRowByRowNotThroughTheWholeList) {
  ASSERT_NO_FATAL_FAILURE(openPage({card(1, "a", home.id), card(2, "b", home.id), card(3, "c", home.id)}));
  KeyedRowsModelBase& cards = *page.todos();
  QAbstractItemModelTester tester(&cards, QAbstractItemModelTester::FailureReportingMode::Fatal);
  // The load in `openPage()` has already been compared, so the later checks count from this value
  // rather than from zero.
  const std::uint64_t diffs = cards.listDiffs();
  QSignalSpy inserted(&cards, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(&cards, &QAbstractItemModel::rowsRemoved);
  QSignalSpy changed(&cards, &QAbstractItemModel::dataChanged);

  // Four events give one insertion (4), one change (2) and one removal (1). Task 5 belongs to
  // another project and gives no signal. The rows end as 4, 2, 3.
  repository.announce(TodoRepositoryAddEvent{card(4, "new", home.id)});
  repository.announce(TodoRepositoryUpdateEvent{card(2, "B", home.id)});
  repository.announce(TodoRepositoryRemoveEvent{card(1, "a", home.id)});
  repository.announce(TodoRepositoryAddEvent{card(5, "elsewhere", home.id + 1)});
  QCoreApplication::processEvents();
  EXPECT_EQ(cards.listDiffs(), diffs) << "no event compared the whole list";
  EXPECT_EQ(inserted.count(), 1);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(removed.count(), 1);
  // `std::get` throws unless the shared list is in its loaded state, so this line also checks that
  // the events did not move it out of there.
  const auto& listed = std::get<TodoListLoadedState>(scope.readShared(todoListNotifier)->state()).todos;
  EXPECT_EQ(page.todos()->rows(), listed) << "the cards show the shared list";
  EXPECT_EQ(cards.get(0).value("title"), "new");

  // Applying an empty filter set still loads again, which gives the test a second answer to
  // compare: of the three cards on show, task 3 remains.
  page.applyFilters({});
  answerLast({card(3, "c", home.id)});
  EXPECT_EQ(cards.listDiffs(), diffs + 1) << "a load's answer replaces the list";
  EXPECT_EQ(cards.rowCount(), 1);
}

// Sixteen agents creating tasks at once: the fifty tasks that reach the page in one turn are one insertion at the
// top, newest first, and one new state of the page, however many events they were.
TEST_F(TodoModelsTest, ABurstOfAgentTasksIsOneInsertion) {
  std::vector<Todo> many;
  for (std::int64_t id = 1; id <= 300; ++id) many.push_back(card(id, "task", home.id));
  ASSERT_NO_FATAL_FAILURE(openPage(many));
  // A list of 300 is filled in two steps, so the loop runs once more to bring the rest in before
  // the spies are attached. Rows still to come would otherwise count as a second insertion.
  QCoreApplication::processEvents();
  KeyedRowsModelBase& cards = *page.todos();
  ASSERT_EQ(cards.rowCount(), 300);
  QAbstractItemModelTester tester(&cards, QAbstractItemModelTester::FailureReportingMode::Fatal);
  const std::uint64_t diffs = cards.listDiffs();
  QSignalSpy inserted(&cards, &QAbstractItemModel::rowsInserted);
  QSignalSpy listChanges(&page, &TodoScreenModel::listChanged);
  for (std::int64_t id = 1001; id <= 1050; ++id)
    repository.announce(TodoRepositoryAddEvent{card(id, "agent's", home.id)});
  QCoreApplication::processEvents();
  EXPECT_EQ(inserted.count(), 1) << "one insertion for the turn, not one for each task";
  EXPECT_EQ(listChanges.count(), 1);
  EXPECT_EQ(cards.listDiffs(), diffs) << "and no comparison of the whole list";
  ASSERT_EQ(cards.rowCount(), 350);
  // Each added task goes in front of the one before it, so row 0 holds 1050 and row 49 holds 1001.
  // The old list follows unchanged, with task 1 at row 50.
  for (int row = 0; row < 50; ++row) EXPECT_EQ(cards.get(row).value("todoId"), 1050 - row) << "newest first";
  EXPECT_EQ(cards.get(50).value("todoId"), 1);
  const auto& listed = std::get<TodoListLoadedState>(scope.readShared(todoListNotifier)->state()).todos;
  EXPECT_EQ(page.todos()->rows(), listed) << "the cards show the shared list";
}

// A long list fills the cards in two steps: a screenful at once, the rest a turn later. Patches that come in
// between (those of the events the load missed, applied as it answers) land in the part that holds their task,
// and the cards end as the shared list (which took the same patches); a newer list replaces what was still to
// come.
TEST_F(TodoModelsTest, ALongListShowsAScreenfulFirstAndTheRestAfterPatchesInBetween) {
  std::vector<Todo> many;
  for (std::int64_t id = 1; id <= 200; ++id) many.push_back(card(id, "task", home.id));
  // Task ids run from 1 in list order, so at the start ids up to `first` are on show and those
  // from `first + 1` on are pending. The cases below choose their ids by that border.
  const int first = TodoRowsModel::kFirstRows;
  const struct {
    const char* name;
    std::vector<TodoRepositoryEvent> events;
  } cases[] = {
      {"no patch", {}},
      {"added", {TodoRepositoryAddEvent{card(500, "new", home.id)}}},
      {"added elsewhere", {TodoRepositoryAddEvent{card(501, "elsewhere", home.id + 1)}}},
      {"shown updated", {TodoRepositoryUpdateEvent{card(2, "edited", home.id)}}},
      {"pending updated", {TodoRepositoryUpdateEvent{card(first + 5, "edited", home.id)}}},
      {"shown removed", {TodoRepositoryRemoveEvent{card(1, "task", home.id)}}},
      {"pending removed", {TodoRepositoryRemoveEvent{card(150, "task", home.id)}}},
      {"last pending removed", {TodoRepositoryRemoveEvent{card(200, "task", home.id)}}},
      {"pending re-added", {TodoRepositoryAddEvent{card(120, "again", home.id)}}},
      {"several",
       {TodoRepositoryAddEvent{card(502, "new", home.id)}, TodoRepositoryRemoveEvent{card(first + 1, "task", home.id)},
        TodoRepositoryUpdateEvent{card(199, "edited", home.id)}, TodoRepositoryRemoveEvent{card(502, "new", home.id)}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own repository, scope and page, because the shared list lives in the scope
    // and would carry the rows of one case into the next.
    ScriptedTodoRepository todos;
    ProviderScope pageScope;
    pageScope.overrideWith(activeProjectProvider, activeProject);
    pageScope.overrideWith(dependProvider, todos.container());
    await(activeProject->setActiveProject(home));
    TodoScreenModel listPage;
    TodoRowsModel& cards = *listPage.todos();
    QAbstractItemModelTester tester(&cards, QAbstractItemModelTester::FailureReportingMode::Fatal);
    listPage.setScope(pageScope);
    QCoreApplication::processEvents();
    ASSERT_EQ(todos.lists.size(), 1u);
    // The events have to fall between the request and its answer. That makes them changes the
    // answer does not contain, which are patched in while most of the rows are still pending.
    for (const TodoRepositoryEvent& event : c.events) todos.announce(event);
    // The answer is applied now with the events it missed, the rest of the rows only on a later turn of the event
    // loop.
    todos.lists.back().answer(many);
    ASSERT_TRUE(waitUntil([&] { return listPage.status() == LoadStatus::Loaded; }));
    const auto& listed = std::get<TodoListLoadedState>(pageScope.readShared(todoListNotifier)->state()).todos;
    // One row more than a screenful is allowed because an added task goes on top of the first part
    // instead of pushing its last row out.
    ASSERT_LE(cards.rowCount(), first + 1) << "a screenful first";
    // Shown and pending rows together must make up the shared list, so a patch may neither lose a
    // task at the border nor count it in both parts.
    EXPECT_EQ(cards.rowCount() + cards.pendingCount(), int(listed.size()));

    QCoreApplication::processEvents();
    EXPECT_EQ(cards.pendingCount(), 0);
    EXPECT_EQ(cards.rows(), listed) << "the cards end as the shared list";
    EXPECT_EQ(cards.listDiffs(), 1u) << "one comparison for the load, none for the rest or the patches";
  }

  // A newer answer while the rest is still to come: the rest of the older list never shows.
  ScriptedTodoRepository todos;
  ProviderScope pageScope;
  pageScope.overrideWith(activeProjectProvider, activeProject);
  pageScope.overrideWith(dependProvider, todos.container());
  TodoScreenModel listPage;
  TodoRowsModel& cards = *listPage.todos();
  QAbstractItemModelTester tester(&cards, QAbstractItemModelTester::FailureReportingMode::Fatal);
  listPage.setScope(pageScope);
  QCoreApplication::processEvents();
  todos.lists.back().answer(many);
  // Stops the event loop between the two steps, while older rows are still waiting. A plain wait
  // for the loaded state would not prove that there is anything to discard.
  ASSERT_TRUE(waitUntil([&] { return cards.pendingCount() > 0; }));
  listPage.applyFilters({});
  // Task 7 is in both lists and task 300 is new, so the result is a mix of a kept row and an added
  // one.
  todos.lists.back().answer({card(7, "seven", home.id), card(300, "other", home.id)});
  ASSERT_TRUE(waitUntil([&] { return cards.rowCount() == 2; }));
  // Gives the second step of the older list its turn. Without it the count below would be read
  // before leftover rows had a chance to appear.
  QCoreApplication::processEvents();
  EXPECT_EQ(cards.rowCount(), 2);
  EXPECT_EQ(cards.get(1).value("todoId"), 300);
}

// The shell asks for the list page's first load before the page exists; the page then shows that load rather than
// reading the tasks again, also when the stored project is still being found. A page made later loads for itself.
TEST_F(TodoModelsTest, TheShellsLoadAheadIsThePagesFirstLoad) {
  for (const bool restoring : {false, true}) {
    SCOPED_TRACE(restoring ? "while the project is restored" : "with the project active");
    ScriptedTodoRepository todos;
    FakeLocaleStorage stored;
    // Each pass needs a notifier that has not chosen a project yet; the fixture's own would keep
    // the project from one pass to the next.
    auto project = std::make_shared<ActiveProjectNotifier>(projects, stored);
    ProviderScope pageScope;
    pageScope.overrideWith(activeProjectProvider, project);
    pageScope.overrideWith(dependProvider, todos.container());
    if (restoring) {
      stored.values["active_project_id"] = std::int64_t(home.id);
      // With loads held the project's id is known from the storage but the project itself is not
      // found yet, so `restoring()` stays true until `releaseLoads()`. The future of `init()` is
      // not awaited here, as it could not finish.
      projects.holdLoads = true;
      project->init();
      ASSERT_TRUE(project->restoring());
    } else {
      await(project->setActiveProject(home));
    }
    TodoListPrefetch::start(pageScope);
    ASSERT_EQ(todos.listQueries.size(), 1u) << "the stored project's tasks, also while it is being found";
    EXPECT_EQ(todos.listQueries.front(), (GetAllTodosParams{.projectId = home.id}));
    TodoScreenModel listPage;
    listPage.setScope(pageScope);
    QCoreApplication::processEvents();
    // The restore ends after the page has its scope. It confirms the id that the early load used,
    // so the page has no reason to ask again.
    if (restoring) projects.releaseLoads();
    QCoreApplication::processEvents();
    ASSERT_EQ(todos.listQueries.size(), 1u) << "the page took the load over";
    todos.lists.back().answer({card(1, "a", home.id)});
    ASSERT_TRUE(waitUntil([&] { return listPage.todos()->rowCount() == 1; }));

    // A second `start()` and a second page together add one query, from 1 to 2. Were the prefetch
    // to load again beside the page, there would be three.
    TodoListPrefetch::start(pageScope);
    TodoScreenModel again;
    again.setScope(pageScope);
    QCoreApplication::processEvents();
    EXPECT_EQ(todos.listQueries.size(), 2u) << "a page made again loads once, for itself";
  }

  // The stored project is gone: the page lists again without it rather than showing the load made ahead.
  ScriptedTodoRepository todos;
  FakeLocaleStorage stored;
  // No project has this id, so the restore will end without one. The early load can't know that
  // yet and asks with the stored id.
  stored.values["active_project_id"] = std::int64_t(home.id + 40);
  auto project = std::make_shared<ActiveProjectNotifier>(projects, stored);
  ProviderScope pageScope;
  pageScope.overrideWith(activeProjectProvider, project);
  pageScope.overrideWith(dependProvider, todos.container());
  projects.holdLoads = true;
  project->init();
  TodoListPrefetch::start(pageScope);
  TodoScreenModel listPage;
  listPage.setScope(pageScope);
  QCoreApplication::processEvents();
  projects.releaseLoads();
  QCoreApplication::processEvents();
  // The first query is the one made ahead and the second follows the failed restore with no
  // project. Showing the first answer would present the tasks of a project that is not active.
  ASSERT_EQ(todos.listQueries.size(), 2u);
  EXPECT_EQ(todos.listQueries.front().projectId, home.id + 40);
  EXPECT_EQ(todos.listQueries.back().projectId, std::nullopt);
}

// The statuses every task form offers: an added status is one inserted row and an edited one a changed row, so
// chips and dropdown entries of the others stay; another project's list replaces the rows, never by a reset.
TEST(ActiveStatusesTest, PatchesAddedAndEditedStatusesAndReplacesAnotherProjects) {
  // Colour and project are the same unless a case says otherwise, so a row differs just by what
  // the case names. The replaced list is recognised by its ids, as `projectId` is 1 there too.
  const auto status = [](std::int64_t id, const char* name, std::int64_t color = 0xFFFFC300) {
    return TodoStatusData{.id = id, .name = QString::fromUtf8(name), .color = color, .projectId = 1};
  };
  struct Case {
    const char* name;
    std::vector<TodoStatusData> next;
    // These count signals, not rows: emptying the list takes two rows out in one removal, and
    // another project's list is one removal and one insertion of two rows each.
    int inserted, removed, changed, resets;
  };
  const Case cases[] = {
      {"added at the end", {status(1, "Pending"), status(2, "Done"), status(3, "Review")}, 1, 0, 0, 0},
      {"renamed", {status(1, "Waiting"), status(2, "Done")}, 0, 0, 1, 0},
      {"recoloured", {status(1, "Pending"), status(2, "Done", 0xFF6BCB77)}, 0, 0, 1, 0},
      {"emptied", {}, 0, 1, 0, 0},
      {"another project's", {status(7, "Open"), status(8, "Closed")}, 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ActiveStatuses statuses;
    QAbstractItemModelTester tester(&statuses, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The first list is set before the spies exist, so they record the step from this list to the
    // next one alone.
    statuses.setStatuses({status(1, "Pending"), status(2, "Done")}, true);
    QSignalSpy inserted(&statuses, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&statuses, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&statuses, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&statuses, &QAbstractItemModel::modelReset);
    QSignalSpy notices(&statuses, &ActiveStatuses::changed);
    statuses.setStatuses(c.next, true);
    EXPECT_EQ(statuses.statuses(), c.next);
    EXPECT_EQ(inserted.count(), c.inserted);
    EXPECT_EQ(removed.count(), c.removed);
    EXPECT_EQ(changed.count(), c.changed);
    EXPECT_EQ(resets.count(), c.resets);
    // However many row signals a step needs, `changed` comes once for the whole call.
    EXPECT_EQ(notices.count(), 1);
  }

  ActiveStatuses statuses;
  statuses.setStatuses({status(4, "Pending", 0xFF4FC3F7)}, true);
  EXPECT_EQ(statuses.get(0),
            (QVariantMap{{"statusId", qint64(4)}, {"name", "Pending"}, {"color", QColor::fromRgba(0xFF4FC3F7)}}));
  // One status is set, so row 1 is past the end; it gives an empty map rather than a failure.
  EXPECT_TRUE(statuses.get(1).isEmpty());
}

TEST(TodoFilterModelTest, KeepsItsOwnCopiesUntilApply) {
  TodoFilterModel sheet;
  QSignalSpy changes(&sheet, &TodoFilterModel::changed);
  sheet.setResult({.priorities = {TodoPriority::high}, .statusIds = {3, 9}});
  EXPECT_FALSE(sheet.result().isEmpty());
  sheet.togglePriority(TodoPriorityLevel::Low);
  sheet.togglePriority(TodoPriorityLevel::High);
  // A number cast to the enum can lie outside its values. It must leave the choice alone and, as
  // the count at the end shows, raise no signal.
  sheet.togglePriority(TodoPriorityLevel::Value(7));
  sheet.toggleStatus(3);
  // From high with statuses 3 and 9: low is added, high is taken out, 7 is ignored and 3 is taken
  // out, which leaves low and 9.
  EXPECT_EQ(sheet.result(), (TodoFilterResult{.priorities = {TodoPriority::low}, .statusIds = {9}}))
      << "status ids not offered now stay; a number that is no priority changes nothing";
  EXPECT_TRUE(sheet.result().hasPriority(TodoPriorityLevel::Low));
  EXPECT_FALSE(sheet.result().hasPriority(TodoPriorityLevel::High));

  sheet.toggleUrgent();
  EXPECT_TRUE(sheet.result().isUrgent);
  sheet.toggleUrgent();
  EXPECT_EQ(sheet.result().query({}).isUrgent, std::nullopt) << "twice: not set, never false";

  sheet.reset();
  EXPECT_TRUE(sheet.result().isEmpty());
  EXPECT_EQ(sheet.result(), TodoFilterResult{});
  // One for `setResult()`, two for the valid priorities, one for the status, two for urgency and
  // one for the reset make seven.
  EXPECT_EQ(changes.count(), 7);
}

// The sheet's result reaches the page through the meta-object calls QML makes, as the value it was, and the page's
// filters open the next sheet with the same choice.
TEST_F(TodoModelsTest, TheFilterResultMakesTheRoundTripUnchanged) {
  ASSERT_NO_FATAL_FAILURE(openPage());
  TodoFilterModel sheet;
  sheet.setResult(page.filters());
  sheet.togglePriority(TodoPriorityLevel::Medium);
  sheet.toggleStatus(4);
  sheet.toggleUrgent();
  const QVariant carried = sheet.property("result");
  // The call is looked up by name at run time, so a renamed method or an unregistered type makes
  // it return false instead of failing to compile. That is why the result is asserted.
  ASSERT_TRUE(QMetaObject::invokeMethod(&page, "applyFilters",
                                        Q_ARG(vellora::TodoFilterResult, carried.value<TodoFilterResult>())));
  EXPECT_EQ(repository.listQueries.back(),
            (GetAllTodosParams{
                .priorities = {TodoPriority::medium}, .statusIds = {4}, .projectId = home.id, .isUrgent = true}));
  // Medium and status 4 count; the urgent switch is on in the query but has no part in the badge.
  EXPECT_EQ(page.filterCount(), 2);

  TodoFilterModel next;
  next.setProperty("result", page.property("filters"));
  EXPECT_EQ(next.result(), sheet.result());
}

TEST_F(TodoModelsTest, TheDeleteDialogClosesOnItsOwnSuccessAndShowsAFailure) {
  DeleteTodoModel dialog;
  dialog.setProperty("todoId", 4);
  dialog.setScope(scope);
  QSignalSpy deleted(&dialog, &DeleteTodoModel::deleted);
  repository.writeError = "Failed to delete todo";
  dialog.confirm();
  ASSERT_TRUE(waitUntil([&] { return !dialog.errorText().isEmpty(); }));
  EXPECT_EQ(dialog.errorText(), "The task could not be deleted. Try again.");
  EXPECT_FALSE(dialog.deleting()) << "Delete is enabled again";
  EXPECT_EQ(deleted.count(), 0);

  repository.writeError.reset();
  repository.diskFull = true;
  dialog.confirm();
  // Waits for the word "disk" and not just for some text, because the message of the first attempt
  // could still be standing and would end the wait too early.
  ASSERT_TRUE(waitUntil([&] { return dialog.errorText().contains("disk"); }));
  EXPECT_EQ(dialog.errorText(), "The disk is full. Free up some space, then try again.");
  repository.diskFull = false;

  repository.writeError.reset();
  dialog.confirm();
  ASSERT_TRUE(waitUntil([&] { return deleted.count() == 1; }));
  // Each of the three confirmations reached the repository, the two failed ones included, so a
  // failure does not keep the dialog from trying again.
  EXPECT_EQ(repository.deleted, (std::vector<std::int64_t>{4, 4, 4}));
  EXPECT_EQ(dialog.errorText(), "");
}

TEST_F(TodoModelsTest, ACancelledDialogsDeletionClosesNoOtherDialog) {
  repository.holdWrites = true;
  // Held by pointer so that the dialog can be destroyed while its deletion is still running.
  auto cancelled = std::make_unique<DeleteTodoModel>();
  cancelled->setProperty("todoId", 4);
  cancelled->setScope(scope);
  cancelled->confirm();
  EXPECT_TRUE(cancelled->deleting());
  cancelled.reset();  // Cancel while deleting: the dialog goes, the deletion runs on.

  DeleteTodoModel other;
  other.setProperty("todoId", 5);
  other.setScope(scope);
  QSignalSpy deleted(&other, &DeleteTodoModel::deleted);
  // This dialog has not confirmed anything, so `deleting()` must come from state shared through
  // the scope and not from the dialog itself. The end of that deletion must therefore not be taken
  // for its own success.
  EXPECT_TRUE(other.deleting()) << "the running deletion holds Delete back";
  repository.releaseWrites();
  ASSERT_TRUE(waitUntil([&] { return !other.deleting(); }));
  // One more turn of the loop, so that a `deleted` signal sent after the flag dropped would still
  // be counted.
  QCoreApplication::processEvents();
  EXPECT_EQ(deleted.count(), 0) << "task 5 was not deleted";
  EXPECT_EQ(repository.deleted, (std::vector<std::int64_t>{4}));
}

}  // namespace
}  // namespace vellora::test
