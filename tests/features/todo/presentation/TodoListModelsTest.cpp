#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "TestHelpers.h"
#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "fakes/FakeLocaleStorage.h"
#include "fakes/FakeProjectRepository.h"
#include "fakes/ScriptedTodoRepository.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/todo/notifiers/TodoProviders.h"
#include "features/todo/notifiers/TodoStatusesProvider.h"
#include "features/todo/presentation/DeleteTodoModel.h"
#include "features/todo/presentation/TodoFilterModel.h"
#include "features/todo/presentation/TodoScreenModel.h"

namespace vellora::test {
namespace {

// The task states of one scope over a scripted task repository, with project 1 active.
class TodoModelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home = projects.add("Home");
    activeProject = std::make_shared<ActiveProjectNotifier>(projects, storage);
    scope.overrideWith(activeProjectProvider, activeProject);
    scope.overrideWith(dependProvider, repository.container());
  }
  // A list page whose first load has been asked for (and answered with `todos`).
  void openPage(std::vector<Todo> todos = {}) {
    await(activeProject->setActiveProject(home));
    page.setClock([] { return QDateTime(QDate(2025, 5, 3), QTime(9, 30), Qt::LocalTime); });
    page.setScope(scope);
    QCoreApplication::processEvents();
    ASSERT_EQ(repository.lists.size(), 1u);
    answerLast(std::move(todos));
  }
  void answerLast(std::vector<Todo> todos) {
    repository.lists.back().answer(std::move(todos));
    QCoreApplication::processEvents();
  }
  // Waits out the search pause.
  void pause() { QTest::qWait(TodoScreenModel::kSearchPauseMs + 60); }

  ScriptedTodoRepository repository;
  FakeProjectRepository projects;
  FakeLocaleStorage storage;
  Project home;
  std::shared_ptr<ActiveProjectNotifier> activeProject;
  ProviderScope scope;
  TodoScreenModel page;
};

TEST_F(TodoModelsTest, TheFirstLoadAsksForTheActiveProjectAndFollowsItsChange) {
  ASSERT_NO_FATAL_FAILURE(openPage());
  EXPECT_EQ(repository.listQueries.back(), (GetAllTodosParams{.projectId = home.id}));
  EXPECT_EQ(page.status(), LoadStatus::Loaded);

  // Restored or chosen later, the project reloads the page.
  const Project work = projects.add("Work");
  await(activeProject->setActiveProject(work));
  EXPECT_EQ(repository.listQueries.back().projectId, work.id);
  await(activeProject->clearActiveProject());
  EXPECT_EQ(repository.listQueries.back().projectId, std::nullopt) << "no project: every project's tasks";
}

TEST_F(TodoModelsTest, TheFirstLoadWaitsForTheStoredProjectInsteadOfListingEveryProject) {
  storage.values["active_project_id"] = std::int64_t(home.id);
  page.setScope(scope);
  QFuture<void> restored = activeProject->init();
  await(restored);
  QCoreApplication::processEvents();
  ASSERT_EQ(repository.listQueries.size(), 1u);
  EXPECT_EQ(repository.listQueries.front().projectId, home.id);
}

TEST_F(TodoModelsTest, TypingSearchesOnceAfterThePauseWithTheUntrimmedTextAndTheFilters) {
  ASSERT_NO_FATAL_FAILURE(openPage());
  page.applyFilters({{"priorities", QStringList{"high", "low"}}, {"statusIds", QVariantList{7}}});
  EXPECT_EQ(repository.listQueries.size(), 2u) << "applying the sheet loads at once";
  EXPECT_EQ(page.filterCount(), 3);

  for (const char* text : {"p", "pl", "pla", "plan", "plan "}) page.setSearchText(text);
  EXPECT_EQ(repository.listQueries.size(), 2u) << "nothing while typing";
  pause();
  ASSERT_EQ(repository.listQueries.size(), 3u) << "one load for five keystrokes";
  EXPECT_EQ(repository.listQueries.back(), (GetAllTodosParams{.search = "plan ",
                                                              .priorities = {TodoPriority::low, TodoPriority::high},
                                                              .statusIds = {7},
                                                              .projectId = home.id}));

  // Moving the cursor searches again with the same text.
  page.searchEdited();
  pause();
  EXPECT_EQ(repository.listQueries.size(), 4u);
  EXPECT_EQ(repository.listQueries.back().search, "plan ");
}

TEST_F(TodoModelsTest, TheBadgeCountsPrioritiesAndStatusesNotUrgency) {
  ASSERT_NO_FATAL_FAILURE(openPage());
  page.applyFilters({{"isUrgent", true}});
  EXPECT_EQ(page.filterCount(), 0);
  EXPECT_EQ(repository.listQueries.back().isUrgent, true);
  page.applyFilters({{"priorities", QStringList{"medium"}}, {"isUrgent", false}});
  EXPECT_EQ(page.filterCount(), 1);
  EXPECT_EQ(repository.listQueries.back().isUrgent, std::nullopt) << "the urgent filter is true or not set";
}

TEST_F(TodoModelsTest, QuickCreateStoresTheTextAsItStandsThenClearsTheField) {
  ASSERT_NO_FATAL_FAILURE(openPage());
  page.setSearchText(" ");
  repository.holdWrites = true;
  page.quickCreate();
  page.quickCreate();
  EXPECT_TRUE(page.creating());
  ASSERT_EQ(repository.created.size(), 1u) << "a second tap while it runs creates nothing";
  EXPECT_EQ(page.searchText(), " ") << "kept until stored";
  const CreateTodoParams& params = repository.created.front();
  const QDateTime now(QDate(2025, 5, 3), QTime(9, 30), Qt::LocalTime);
  EXPECT_EQ(params, (CreateTodoParams{.title = " ",
                                      .description = QString(),
                                      .startedAt = now,
                                      .completedAt = now.addSecs(86400),
                                      .projectId = home.id}));
  repository.releaseWrites();
  ASSERT_TRUE(waitUntil([&] { return !page.creating(); }));
  EXPECT_EQ(page.searchText(), "");
  EXPECT_EQ(page.createError(), "");
}

TEST_F(TodoModelsTest, QuickCreateRefusesALongTitleAndShowsAFailedWrite) {
  ASSERT_NO_FATAL_FAILURE(openPage());
  page.setSearchText(QString(256, 'x'));
  page.quickCreate();
  EXPECT_TRUE(repository.created.empty()) << "checked before writing";
  EXPECT_EQ(page.createError(), "Must at most be 255 characters long.");

  page.setSearchText("Buy milk");
  repository.writeError = "Failed to create todo";
  page.quickCreate();
  ASSERT_TRUE(waitUntil([&] { return !page.creating(); }));
  EXPECT_EQ(page.createError(), "Failed to create todo");
  EXPECT_EQ(page.searchText(), "Buy milk") << "the text stays for another try";
}

Todo card(std::int64_t id, const char* title, std::int64_t projectId = 1) {
  Todo todo;
  todo.id = id;
  todo.title = QString::fromUtf8(title);
  todo.startedAt = QDateTime(QDate(2025, 5, 3), QTime(22, 0), Qt::LocalTime);
  todo.completedAt = todo.startedAt.addSecs(8 * 3600);
  todo.projectId = projectId;
  return todo;
}

// The cards follow a patch row by row and end where comparing the whole list would, with the signals a view
// needs (checked by the model tester).
TEST(TodoRowsModelTest, FollowsEachPatchLikeTheWholeList) {
  const std::vector<Todo> start{card(1, "a"), card(2, "b"), card(3, "c")};
  const TodoRepositoryEvent events[] = {
      TodoRepositoryAddEvent{card(4, "new")}, TodoRepositoryAddEvent{card(5, "other project", 2)},
      TodoRepositoryUpdateEvent{card(2, "B")}, TodoRepositoryRemoveEvent{card(1, "a")}};
  TodoRowsModel followed;
  QAbstractItemModelTester followedTester(&followed, QAbstractItemModelTester::FailureReportingMode::Fatal);
  TodoRowsModel compared;
  QAbstractItemModelTester comparedTester(&compared, QAbstractItemModelTester::FailureReportingMode::Fatal);
  followed.setRows(start);
  std::vector<Todo> list = start;
  for (const TodoRepositoryEvent& event : events) {
    followed.apply(event, 1);
    TodoListNotifier::patch(list, event, 1);
    compared.setRows(list);
    EXPECT_EQ(followed.rows(), compared.rows());
  }
  EXPECT_EQ(followed.rowCount(), 3);
  EXPECT_EQ(followed.get(0).value("title"), "new");
  EXPECT_EQ(followed.get(1).value("title"), "B");
  EXPECT_EQ(followed.get(1).value("startTime"), "22:00");
  EXPECT_EQ(followed.get(1).value("endTime"), "06:00");
}

// The page's cards follow each change event with the one row it touches; only a load's answer is compared with
// the whole list shown.
TEST_F(TodoModelsTest, AnEventReachesTheCardsRowByRowNotThroughTheWholeList) {
  ASSERT_NO_FATAL_FAILURE(openPage({card(1, "a", home.id), card(2, "b", home.id), card(3, "c", home.id)}));
  KeyedRowsModelBase& cards = *page.todos();
  QAbstractItemModelTester tester(&cards, QAbstractItemModelTester::FailureReportingMode::Fatal);
  const std::uint64_t diffs = cards.listDiffs();
  QSignalSpy inserted(&cards, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(&cards, &QAbstractItemModel::rowsRemoved);
  QSignalSpy changed(&cards, &QAbstractItemModel::dataChanged);

  repository.announce(TodoRepositoryAddEvent{card(4, "new", home.id)});
  repository.announce(TodoRepositoryUpdateEvent{card(2, "B", home.id)});
  repository.announce(TodoRepositoryRemoveEvent{card(1, "a", home.id)});
  repository.announce(TodoRepositoryAddEvent{card(5, "elsewhere", home.id + 1)});
  EXPECT_EQ(cards.listDiffs(), diffs) << "no event compared the whole list";
  EXPECT_EQ(inserted.count(), 1);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(removed.count(), 1);
  const auto& listed = std::get<TodoListLoadedState>(scope.readShared(todoListNotifier)->state()).todos;
  EXPECT_EQ(page.todos()->rows(), listed) << "the cards show the shared list";
  EXPECT_EQ(cards.get(0).value("title"), "new");

  page.applyFilters({});
  answerLast({card(3, "c", home.id)});
  EXPECT_EQ(cards.listDiffs(), diffs + 1) << "a load's answer replaces the list";
  EXPECT_EQ(cards.rowCount(), 1);
}

TEST(TodoFilterModelTest, KeepsItsOwnCopiesUntilApply) {
  TodoFilterModel sheet;
  QSignalSpy changes(&sheet, &TodoFilterModel::changed);
  sheet.setInitial({{"priorities", QStringList{"high"}}, {"statusIds", QVariantList{3, 9}}});
  EXPECT_TRUE(sheet.canReset());
  sheet.togglePriority("low");
  sheet.togglePriority("high");
  sheet.toggleStatus(3);
  EXPECT_EQ(sheet.result(), (QVariantMap{{"priorities", QStringList{"low"}}, {"statusIds", QVariantList{9}}}))
      << "no urgent key while it is not set; status ids not offered now stay";

  sheet.toggleUrgent();
  EXPECT_EQ(sheet.result().value("isUrgent"), QVariant(true));
  sheet.toggleUrgent();
  EXPECT_FALSE(sheet.result().contains("isUrgent")) << "twice: not set, never false";

  sheet.reset();
  EXPECT_FALSE(sheet.canReset());
  EXPECT_EQ(sheet.result(), (QVariantMap{{"priorities", QStringList{}}, {"statusIds", QVariantList{}}}));
  EXPECT_EQ(changes.count(), 7);
}

TEST_F(TodoModelsTest, TheDeleteDialogClosesOnItsOwnSuccessAndShowsAFailure) {
  DeleteTodoModel dialog;
  dialog.setProperty("todoId", 4);
  dialog.setScope(scope);
  QSignalSpy deleted(&dialog, &DeleteTodoModel::deleted);
  repository.writeError = "Failed to delete todo";
  dialog.confirm();
  ASSERT_TRUE(waitUntil([&] { return !dialog.errorText().isEmpty(); }));
  EXPECT_EQ(dialog.errorText(), "Failed to delete todo");
  EXPECT_FALSE(dialog.deleting()) << "Delete is enabled again";
  EXPECT_EQ(deleted.count(), 0);

  repository.writeError.reset();
  dialog.confirm();
  ASSERT_TRUE(waitUntil([&] { return deleted.count() == 1; }));
  EXPECT_EQ(repository.deleted, (std::vector<std::int64_t>{4, 4}));
  EXPECT_EQ(dialog.errorText(), "");
}

TEST_F(TodoModelsTest, ACancelledDialogsDeletionClosesNoOtherDialog) {
  repository.holdWrites = true;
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
  EXPECT_TRUE(other.deleting()) << "the running deletion holds Delete back";
  repository.releaseWrites();
  ASSERT_TRUE(waitUntil([&] { return !other.deleting(); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(deleted.count(), 0) << "task 5 was not deleted";
  EXPECT_EQ(repository.deleted, (std::vector<std::int64_t>{4}));
}

}  // namespace
}  // namespace vellora::test
