/*
 * Tests the goals screens, from the summary functions up to the models over a real database. The
 * first tests hand goals built in memory to the card, legend and bar functions. The fixture tests
 * create and relate tasks through the repository, which forms the goals, and wait until the models
 * show the outcome. The last ones feed a body model directly with goals and deltas. Where a model
 * is patched, it is compared with a new one given the same data, and the two must look alike.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "DebugLog.h"
#include "TaskRow.h"
#include "TestHelpers.h"
#include "TodoRepositoryFixture.h"
#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "fakes/FakeLocaleStorage.h"
#include "fakes/FakeProjectRepository.h"
#include "features/goals/presentation/GoalBodyModel.h"
#include "features/goals/presentation/GoalCardRow.h"
#include "features/goals/presentation/GoalRenameModel.h"
#include "features/goals/presentation/GoalScreenModel.h"
#include "features/goals/presentation/GoalsScreenModel.h"
#include "features/localizations/notifiers/FormattingLocale.h"
#include "features/project/notifiers/ProjectProviders.h"

using namespace vellora;
using namespace vellora::test;

namespace {

// Expected for tasks with a missing or unknown status, so the tests can tell that case by its
// colour.
const QColor kFallback(0xFFC8C8C8);
// The tests pass statuses by bare number: 1 is pending, and 3 is the one that counts as done.
const TodoStatusData kPending{.id = 1, .name = "Pending", .color = 0xFFFFC300, .projectId = 1};
const TodoStatusData kCompleted{.id = 3, .name = "Completed", .color = 0xFF6BCB77, .projectId = 1};

// The id is also the day in May on which the task starts, so tasks listed by id are in start
// order. An id that is no day of that month needs its start set afterwards.
Todo task(std::int64_t id, const char* title, std::optional<std::int64_t> status, int endDay) {
  return test::TaskRow(id).titled(title).inStatus(status).during(local(5, id, 9), local(5, endDay, 10));
}

// Untitled, so the goal takes its name from its finish task. The tasks keep the order given.
GoalDetails goalOf(std::vector<Todo> todos) {
  return GoalDetails{.goal = Goal{.id = 7, .projectId = 1, .title = std::nullopt, .createdAt = {}},
                     .todos = std::move(todos),
                     .edges = {}};
}

// The finish task is found in any order of the members: the latest end, then the latest start, then the highest id.
TEST(GoalSummaryTest, TheFinishTaskDoesNotDependOnTheMembersOrder) {
  Todo early = task(2, "Early", 1, 12);
  Todo late = task(3, "Late", 1, 12);
  Todo lateLowerId = task(1, "Late, lower id", 1, 12);
  // Three tasks end on the 12th, which rules out Before. The two that start on the 11th beat
  // Early, and of those id 3 beats id 1.
  late.startedAt = lateLowerId.startedAt = local(5, 11, 9);
  const Todo before = task(4, "Before", 1, 9);
  std::vector<Todo> members{early, late, lateLowerId, before};
  // next_permutation() stops when it comes round to sorted order, so starting sorted by the same
  // comparison visits all 24 orders. It also leaves the list sorted for the checks below.
  std::sort(members.begin(), members.end(), [](const Todo& a, const Todo& b) { return a.id < b.id; });
  do {
    EXPECT_EQ(goalFinishOf(members)->title, "Late");
  } while (
      std::next_permutation(members.begin(), members.end(), [](const Todo& a, const Todo& b) { return a.id < b.id; }));
  EXPECT_EQ(goalFinishOf({}), nullptr);
  // A goal with an empty title of its own (written by another program) is named after its finish task too.
  Goal blank{.id = 7, .projectId = 1, .title = QString(), .createdAt = {}};
  EXPECT_EQ(goalNameOf(blank, members), "Late");
  blank.title = QStringLiteral("Trip");
  EXPECT_EQ(goalNameOf(blank, members), "Trip");
}

TEST(GoalSummaryTest, CardsAndLegendWithAndWithoutStatuses) {
  // Tasks by start: Book (pending), Pack (completed), Fly (no status), Land (an unknown status).
  const GoalDetails goal =
      goalOf({task(1, "Book", 1, 4), task(2, "Pack", 3, 5), task(3, "Fly", std::nullopt, 9), task(4, "Land", 42, 8)});
  const GoalStatuses loaded(
      {kPending, {.id = 2, .name = "In Progress", .color = 0xFF4FC3F7, .projectId = 1}, kCompleted}, kFallback);

  // Pack is the one task with a done status. The next task is the first in start order that is not
  // done, and the due date is the latest end, that of Fly on the 9th.
  const GoalCardRow card = GoalCardRow::of(goal, loaded);
  EXPECT_EQ(card.done, 1);
  EXPECT_EQ(card.total, 4);
  EXPECT_FALSE(card.reached);
  EXPECT_EQ(card.nextTitle, "Book");
  EXPECT_TRUE(card.nextHasStatus);
  EXPECT_EQ(card.nextStatusName, "Pending");
  EXPECT_EQ(card.nextStatusColor, QColor(0xFFFFC300));
  EXPECT_EQ(card.title, "Fly") << "an untitled goal is named after its latest-ending task";
  EXPECT_EQ(card.dueDate, monthDayText(local(5, 9, 10)));

  // In Progress has no task here and gets no entry; the counts 1, 1 and 2 add up to the four
  // tasks.
  const std::vector<GoalLegendEntry> legend = goalLegend(goal, loaded);
  ASSERT_EQ(legend.size(), 3u);
  EXPECT_EQ(legend[0], (GoalLegendEntry{1, "Pending", QColor(0xFFFFC300), 1}));
  EXPECT_EQ(legend[1], (GoalLegendEntry{3, "Completed", QColor(0xFF6BCB77), 1}));
  EXPECT_EQ(legend[2], (GoalLegendEntry{std::nullopt, "", kFallback, 2})) << "missing and unknown share one entry";

  // One colour per task, in the order of the tasks. Book is not done, so its status colour is
  // faded to an opacity of 0.4.
  const std::vector<QColor> bar = goalBarColors(goal, loaded);
  ASSERT_EQ(bar.size(), 4u);
  EXPECT_NEAR(bar[0].alphaF(), 0.4, 0.01);
  EXPECT_EQ(bar[1], QColor(0xFF6BCB77)) << "a done task at full strength";
  // rgb() leaves the opacity out of the comparison.
  EXPECT_EQ(bar[3].rgb(), kFallback.rgb());

  // Statuses not loaded (or a project without any): nothing is done, everything is in the fallback colour.
  const GoalStatuses none({}, kFallback);
  const GoalCardRow bare = GoalCardRow::of(goal, none);
  // Pack still has status 3, but without the list of statuses nothing says that 3 means done.
  EXPECT_EQ(bare.done, 0);
  EXPECT_EQ(bare.nextTitle, "Book");
  EXPECT_FALSE(bare.nextHasStatus);
  EXPECT_EQ(goalLegend(goal, none), (std::vector<GoalLegendEntry>{{std::nullopt, "", kFallback, 4}}));
}

TEST(GoalSummaryTest, EveryTaskDoneReachesTheGoal) {
  const GoalDetails goal = goalOf({task(1, "Book", 3, 4), task(2, "Pack", 3, 5)});
  const GoalCardRow card = GoalCardRow::of(goal, GoalStatuses({kPending, kCompleted}, kFallback));
  EXPECT_TRUE(card.reached);
  EXPECT_EQ(card.done, 2);
  EXPECT_TRUE(card.nextTitle.isEmpty());
  for (const QColor& color : goalBarColors(goal, GoalStatuses({kPending, kCompleted}, kFallback)))
    EXPECT_EQ(color, QColor(0xFF6BCB77));
}

// The goals models over a real database: project 1 with its default statuses, the real task repository (which
// keeps goals in step with relations) and an active-project notifier over projects in memory.
class GoalsModelsTest : public TodoRepositoryFixture {
 protected:
  void SetUp() override {
    // The database rows and the in-memory projects are made in the same order, so that home stands
    // for project 1 and work for project 2.
    addProject(1);
    addProject(2);
    home = projects.add("Home");
    work = projects.add("Work");
    // The fixture owns the database and the repository, so the container gets shared pointers with
    // empty deleters; ordinary ones would delete objects they do not own.
    container = std::make_shared<RootContainer>(
        RootContainer{.database = std::shared_ptr<AppDatabase>(&db(), [](AppDatabase*) {}),
                      .todoRepository = std::shared_ptr<TodoRepository>(&repo(), [](TodoRepository*) {})});
    activeProject = std::make_shared<ActiveProjectNotifier>(projects, storage);
    scope.overrideWith(activeProjectProvider, activeProject);
    scope.overrideWith(dependProvider, container);
    // Awaited so that the models find an active project when they get their scope.
    await(activeProject->setActiveProject(home));
  }
  // The task lasts an hour on the given day of May. Relating it to an earlier task puts both in
  // one goal, and whichever of them has the latest day is the finish.
  Todo add(const char* title, int day, std::vector<std::int64_t> related = {}, std::int64_t project = 1) {
    CreateTodoParams params = newTask(title);
    params.startedAt = local(5, day, 9);
    params.completedAt = local(5, day, 10);
    params.relatedTodoIds = std::move(related);
    params.projectId = project;
    return create(params);
  }
  // Gives the task this complete list of related tasks (and, when given, this status).
  void update(const Todo& todo, std::vector<std::int64_t> related, std::optional<std::int64_t> status = {}) {
    UpdateTodoParams params = UpdateTodoParams::fromTodo(todo);
    params.relatedTodoIds = std::move(related);
    // Without a status given, the one taken from the task stands.
    if (status) params.statusId = status;
    write(repo().updateTodoById(params));
  }
  QStringList cardTitles(const GoalsScreenModel& model) {
    QStringList titles;
    for (const GoalCardRow& row : model.cards().rows()) titles << row.title;
    return titles;
  }
  // Expects the task to be in one goal alone, since the query has no order for choosing between
  // several.
  std::int64_t goalOfTask(std::int64_t todoId) {
    return integer("SELECT goal_id FROM goals_tasks WHERE todo_id = " + std::to_string(todoId));
  }
  std::int64_t integer(const std::string& sql) { return raw().integer(sql); }

  // Members are destroyed in reverse order, so the scope and the notifier go before the projects
  // and the storage that the notifier was built on.
  FakeProjectRepository projects;
  FakeLocaleStorage storage;
  Project home;
  Project work;
  std::shared_ptr<RootContainer> container;
  std::shared_ptr<ActiveProjectNotifier> activeProject;
  ProviderScope scope;
};

TEST_F(GoalsModelsTest, ListsTheProjectsGoalsNewestFirstAndSubscribesOncePerProject) {
  const std::int64_t book = add("Book", 1).id;
  add("Pack", 2, {book});
  const Todo call = add("Call", 3);
  const Todo meet = add("Meet", 4, {call.id});
  add("Elsewhere", 5, {}, 2);

  GoalsScreenModel model;
  model.setFallbackColor(kFallback);
  model.setScope(scope);
  ASSERT_TRUE(waitUntil([&] { return model.loaded(); }));
  // Both goals are untitled and named after their later task. Elsewhere is in project 2 and
  // related to nothing.
  EXPECT_EQ(cardTitles(model), (QStringList{"Meet", "Pack"}));
  EXPECT_EQ(model.shownGoalId(), goalOfTask(call.id)) << "nothing chosen: the newest";

  // Writes re-run the one subscription; they open no other.
  write(GoalRepository(db()).rename(goalOfTask(book), "  Trip  "));
  ASSERT_TRUE(waitUntil([&] { return cardTitles(model) == QStringList({"Meet", "Trip"}); }));
  // The list of relations is complete, so Meet is named again to keep the two tasks related.
  update(call, {meet.id}, 3);
  ASSERT_TRUE(waitUntil([&] { return model.cards().rows().front().done == 1; }));
  EXPECT_EQ(model.feed().subscriptions(), 1);

  // Another project: a new subscription; the old list stays until its first result.
  const Todo draft = add("Draft", 6, {}, 2);
  add("Send", 7, {draft.id}, 2);
  activeProject->setActiveProject(work);
  // Nothing has been waited for since the switch, so the new subscription has not delivered yet.
  EXPECT_EQ(cardTitles(model), (QStringList{"Meet", "Trip"}));
  ASSERT_TRUE(waitUntil([&] { return cardTitles(model) == QStringList({"Send"}); }));
  EXPECT_EQ(model.feed().subscriptions(), 2);

  // No project: an empty page.
  activeProject->clearActiveProject();
  ASSERT_TRUE(waitUntil([&] { return !model.hasProject(); }));
  EXPECT_EQ(model.cards().rowCount(), 0);
  EXPECT_FALSE(model.body()->exists());
}

TEST_F(GoalsModelsTest, AChosenGoalThatAMergeRemovedFallsBackToTheFirst) {
  const std::int64_t book = add("Book", 1).id;
  const Todo pack = add("Pack", 2, {book});
  const std::int64_t call = add("Call", 3).id;
  add("Meet", 4, {call});
  const std::int64_t older = goalOfTask(book);
  const std::int64_t newer = goalOfTask(call);

  GoalsScreenModel model;
  model.setScope(scope);
  GoalScreenModel page;
  page.setGoalId(newer);
  page.setScope(scope);
  ASSERT_TRUE(waitUntil([&] { return model.loaded() && page.body()->exists(); }));
  // The newer goal is shown by default already; selecting it turns it into an explicit choice,
  // which the merge then takes away.
  model.select(newer);
  EXPECT_EQ(model.shownGoalId(), newer);
  EXPECT_EQ(model.body()->title(), "Meet");

  // Relating the two goals merges the newer one into the older.
  update(pack, {book, call});
  ASSERT_TRUE(waitUntil([&] { return model.cards().rowCount() == 1; }));
  EXPECT_EQ(model.selectedGoalId(), newer) << "the choice itself is kept";
  EXPECT_EQ(model.shownGoalId(), older);
  EXPECT_EQ(model.body()->metroItemRows().rowCount(), 4);
  // Book to Pack, Call to Meet, and the new link from Pack to Call.
  EXPECT_EQ(model.body()->metroLinks().size(), 3);
  // The merged-away goal's own page goes empty.
  ASSERT_TRUE(waitUntil([&] { return !page.body()->exists(); }));
  // This model is bound to one goal id and does not move on to another goal, so it ends up empty.
  EXPECT_EQ(page.body()->title(), "");
}

TEST_F(GoalsModelsTest, RenamingToSpacesClearsTheTitleAndAFailureShowsItsError) {
  const std::int64_t book = add("Book", 1).id;
  add("Pack", 2, {book});
  const std::int64_t goal = goalOfTask(book);
  write(GoalRepository(db()).rename(goal, "Trip"));

  GoalsScreenModel model;
  model.setScope(scope);
  ASSERT_TRUE(waitUntil([&] { return cardTitles(model) == QStringList({"Trip"}); }));
  EXPECT_EQ(model.body()->storedTitle(), "Trip");

  GoalRenameModel rename;
  rename.setGoalId(goal);
  rename.setScope(scope);
  QSignalSpy saved(&rename, &GoalRenameModel::saved);
  rename.save("   ");
  ASSERT_TRUE(waitUntil([&] { return saved.count() == 1; }));
  // The query gives 1 for a stored null; an empty string in the column would give 0.
  EXPECT_EQ(integer("SELECT title IS NULL FROM goals WHERE id = " + std::to_string(goal)), 1);
  ASSERT_TRUE(waitUntil([&] { return cardTitles(model) == QStringList({"Pack"}); }));
  EXPECT_EQ(model.body()->storedTitle(), "") << "the field opens empty next time";

  // A goals table that refuses writes: the error stays on the dialog, nothing is reported as saved.
  run([](DbSession& s) {
    // Rows can still be read and inserted, but an UPDATE fails with this text, which the log must
    // then contain.
    s.execute("CREATE TRIGGER refuse BEFORE UPDATE ON goals BEGIN SELECT RAISE(ABORT, 'goals are read-only'); END");
  });
  // The user reads a sentence of the interface; the database's words go to the log.
  {
    DebugLog log;
    rename.save("Holiday");
    // A failed save emits no saved signal, so the wait is for saving() to end.
    ASSERT_TRUE(waitUntil([&] { return !rename.saving(); }));
    EXPECT_EQ(rename.errorText(), "The goal could not be renamed. Try again.");
    EXPECT_TRUE(DebugLog::lines().join('\n').contains("goals are read-only"))
        << DebugLog::lines().join('\n').toStdString();
  }
  EXPECT_EQ(saved.count(), 1);
  // Without a database the dialog says the same, never an English detail.
  GoalRenameModel unbound;
  // This model has neither a goal nor a scope, and its error is expected as soon as save()
  // returns.
  unbound.save("Holiday");
  EXPECT_EQ(unbound.errorText(), "The goal could not be renamed. Try again.");
}

// Writes to the tasks of a goal, as an agent's come: the page redraws the changed goal's card and stations
// without showing the goal anew, and ends as a page opened afterwards shows it.
TEST_F(GoalsModelsTest, AnEditOfAGoalsTasksPatchesThePageAsAFreshPageWouldShowIt) {
  std::vector<std::int64_t> steps{add("Step 1", 1).id};
  // Each step is related to the one before, so the eight tasks form one chain and one goal. The id
  // of Step 3 is at steps[2].
  for (int day = 2; day <= 8; ++day)
    steps.push_back(add(qPrintable(QStringLiteral("Step %1").arg(day)), day, {steps.back()}).id);
  const std::int64_t call = add("Call", 9).id;
  add("Meet", 10, {call});
  GoalsScreenModel model;
  model.setFallbackColor(kFallback);
  model.setScope(scope);
  ASSERT_TRUE(waitUntil([&] { return model.loaded() && model.cards().rowCount() == 2; }));
  // Call and Meet form the newer goal, which would be shown by default, so the chain has to be
  // chosen.
  model.select(goalOfTask(steps[0]));
  // Counted after the selection, so that showing the chosen goal is not taken for a rebuild by an
  // edit.
  const int rebuilds = model.body()->rebuilds();

  struct Case {
    const char* name;
    std::int64_t task;
    TodosCompanion change;
  };
  TodosCompanion renamed, done, later;
  renamed.title = QStringLiteral("Step 3, renamed");
  done.statusId = std::int64_t(3);
  // The 20th is after the end of Step 8 on the 8th, so Step 5 becomes the finish and the goal's
  // name changes with it.
  later.completedAt = local(5, 20, 10);
  const std::vector<Case> cases = {{"a middle task renamed", steps[2], renamed},
                                   {"the next task done", steps[0], done},
                                   {"the finish renamed", steps[7], renamed},
                                   {"a middle task ending last", steps[4], later}};
  // The edits are not undone, so a case starts from the rows the one before it left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read before the write, so that the refresh it causes cannot be missed.
    const int refreshes = model.refreshCount();
    run([&c](DbSession& s) { s.update(Todos{}, c.change, "\"id\" = ?", {c.task}); });
    ASSERT_TRUE(waitUntil([&] { return model.refreshCount() > refreshes; }));
    EXPECT_EQ(model.body()->rebuilds(), rebuilds) << "patched, not shown anew";

    // Loads the same rows with no patches behind it, so a part that a patch forgot to update shows
    // up as a difference.
    GoalsScreenModel fresh;
    fresh.setFallbackColor(kFallback);
    fresh.setScope(scope);
    ASSERT_TRUE(waitUntil([&] { return fresh.loaded() && fresh.cards().rowCount() == 2; }));
    fresh.select(model.shownGoalId());
    EXPECT_EQ(model.cards().rows(), fresh.cards().rows());
    EXPECT_EQ(model.body()->metroItemRows().rows(), fresh.body()->metroItemRows().rows());
    EXPECT_EQ(model.body()->legendRows().rows(), fresh.body()->legendRows().rows());
    EXPECT_EQ(model.body()->barColors(), fresh.body()->barColors());
    EXPECT_EQ(model.body()->title(), fresh.body()->title());
    EXPECT_EQ(model.body()->done(), fresh.body()->done());
  }
}

}  // namespace

namespace {

// A station keeps the date text it shows while its date stands, so an agent's change of one task of a goal does
// not write every date again; a language switch still writes them all in the new language.
TEST(GoalBodyModelTest, StationDatesFollowTheLanguageAcrossUpdates) {
  const GoalStatuses statuses({kPending, kCompleted}, kFallback);
  GoalBodyModel body(nullptr);
  const auto sublabels = [&body] {
    QStringList texts;
    for (const MetroItem& item : body.metroItemRows().rows()) texts << item.sublabel;
    return texts;
  };
  // Formats at the moment of the call, so the expected texts follow the language then in force.
  const auto expected = [](const std::vector<Todo>& todos) {
    QStringList texts;
    for (const Todo& todo : todos) texts << monthDayText(todo.completedAt);
    return texts;
  };
  std::vector<Todo> todos{task(1, "Book", 1, 4), task(2, "Pack", 3, 5), task(3, "Fly", std::nullopt, 9)};
  FormattingLocale::apply("en");
  ASSERT_TRUE(body.show(std::make_shared<const GoalDetails>(goalOf(todos)), statuses, {.whole = true}));
  EXPECT_EQ(sublabels(), expected(todos));

  struct Case {
    const char* name;
    const char* language;
    Todo changed;
  };
  Todo renamed = todos[1];
  renamed.title = "Pack the bags";
  Todo later = todos[2];
  // Moves the end of Fly from the 9th to the 12th, so its text must change although the language
  // stays English.
  later.completedAt = local(5, 12, 10);
  const std::vector<Case> cases{{"renamed", "en", renamed}, {"a new end", "en", later}, {"in German", "de", renamed}};
  int version = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before show(), so that both the station texts and the expected ones are made in this
    // language.
    FormattingLocale::apply(c.language);
    for (Todo& todo : todos)
      if (todo.id == c.changed.id) todo = c.changed;
    // The German case puts in a task that is already there, so without a new title here the goal
    // would equal the one shown before.
    todos[0].title = QStringLiteral("Book %1").arg(++version);  // every case changes the goal
    ASSERT_TRUE(body.show(std::make_shared<const GoalDetails>(goalOf(todos)), statuses, {.whole = true}));
    EXPECT_EQ(sublabels(), expected(todos));
  }
  // The setting is not tied to an object of this test, so it is put back by hand.
  FormattingLocale::apply("en");
}

// An agent's edit of a few tasks of a large goal patches their stations alone, and the bar and the legend only when
// a status moved; what the body shows then is what a body that showed the goal anew shows.
TEST(GoalBodyModelTest, AnEditPatchesTheChangedStationsAndAgreesWithAFreshBody) {
  const GoalStatuses statuses({kPending, kCompleted}, kFallback);
  std::vector<Todo> todos;
  for (int i = 1; i <= 300; ++i) {
    // task() takes the start day from i, which soon passes the end of the month, so both times are
    // set again below. Every third task is pending and the others have no status.
    Todo todo = task(i, "Step", i % 3 == 0 ? std::optional<std::int64_t>(kPending.id) : std::nullopt, 1);
    todo.title = QStringLiteral("Step %1").arg(i);
    // Hourly starts and half an hour of work keep the order of starts and ends the same, so task
    // 300 is the finish.
    todo.startedAt = local(5, 1, 8).addSecs(i * 3600);
    todo.completedAt = todo.startedAt.addSecs(1800);
    todos.push_back(todo);
  }
  struct Case {
    const char* name;
    std::function<void(std::vector<Todo>&)> change;
    // The number of dataChanged signals expected from the station list.
    int stations;
    bool barAndLegend;
  };
  // The indexes are positions, not ids: t[5] and t[8] are tasks 6 and 9, both pending before, and
  // as they are not neighbours they give two signals. The later end makes t[120] the finish, so
  // the goal's name changes, but no status does and the bar stays.
  const std::vector<Case> cases = {
      {"one renamed", [](auto& t) { t[40].title = "Call the bank"; }, 1, false},
      {"the finish renamed", [](auto& t) { t[299].title = "Move in"; }, 1, false},
      {"two done", [](auto& t) { t[5].statusId = t[8].statusId = kCompleted.id; }, 2, true},
      {"a later end", [](auto& t) { t[120].completedAt = t[120].completedAt.addDays(40); }, 1, false},
      {"a field no station shows", [](auto& t) { t[7].description = "Notes"; }, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = std::make_shared<const GoalDetails>(goalOf(todos));
    // The edit goes into a copy, so a case does not see the changes of the one before.
    std::vector<Todo> changed = todos;
    c.change(changed);
    const auto after = std::make_shared<const GoalDetails>(goalOf(changed));
    GoalBodyModel body(nullptr);
    ASSERT_TRUE(body.show(before, statuses, {.whole = true}));
    // The counters and spies start after the first show(), so they record the patch alone.
    const std::uint64_t diffs = body.metroItemRows().listDiffs();
    QSignalSpy stations(body.metroItems(), &QAbstractItemModel::dataChanged);
    QSignalSpy bar(&body, &GoalBodyModel::barColorsChanged);
    const std::uint64_t legendDiffs = body.legendRows().listDiffs();

    EXPECT_EQ(body.show(after, statuses, GoalsDelta::between({*before}, {*after})), true);
    EXPECT_EQ(body.rebuilds(), 1) << "patched, not shown anew";
    // The stations are patched in place, without comparing the whole list. The legend list is
    // compared once, and only where a status moved.
    EXPECT_EQ(body.metroItemRows().listDiffs(), diffs);
    EXPECT_EQ(stations.count(), c.stations);
    EXPECT_EQ(bar.count(), c.barAndLegend ? 1 : 0);
    EXPECT_EQ(body.legendRows().listDiffs() - legendDiffs, c.barAndLegend ? 1u : 0u);

    // Shows the edited goal from scratch; whatever the patch left out of date would differ from
    // it.
    GoalBodyModel fresh(nullptr);
    fresh.show(after, statuses, {.whole = true});
    EXPECT_EQ(body.metroItemRows().rows(), fresh.metroItemRows().rows());
    EXPECT_EQ(body.legendRows().rows(), fresh.legendRows().rows());
    EXPECT_EQ(body.barColors(), fresh.barColors());
    EXPECT_EQ(body.done(), fresh.done());
    EXPECT_EQ(body.title(), fresh.title());
  }
}

}  // namespace
