#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QQmlEngine>
#include <QQuickItem>
#include <atomic>
#include <optional>
#include <thread>

#include "AiTestModels.h"
#include "AppMainFixture.h"
#include "BlockingMcpClient.h"
#include "TestHelpers.h"
#include "core/storage/LocaleStorageImpl.h"
#include "core/theme/ThemeProvider.h"
#include "fakes/ScriptedTodoRepository.h"
#include "features/ai/data/AiService.h"
#include "features/ai/notifiers/AiModelsNotifier.h"
#include "features/mcp/tools/PathwiseMcpServer.h"
#include "features/todo/data/TodoRepository.h"
#include "features/todo/notifiers/TodoListNotifier.h"
#include "features/todo/notifiers/TodoProviders.h"
#include "features/todo/presentation/TodoEditorModel.h"
#include "features/todo/presentation/TodoScreenModel.h"

using namespace vellora;

namespace {

QDateTime today(int hour, int minute = 0) {
  return QDateTime(QDate::currentDate(), QTime(hour, minute), Qt::LocalTime);
}

// The task list page in the real shell, over the real database: the user's taps and keys on the window.
class TodoScreenTest : public test::AppMainFixture {
 public:
  // Home (active) with three tasks and Work with one (and `moreWorkTasks` "Work task N" after it), then the list
  // page of the shell at `width` x `height`.
  void openListPage(int width = 1280, int height = 720, const QByteArray& morePreferences = {}, int moreWorkTasks = 0) {
    window.resize(width, height);
    ASSERT_TRUE(test::waitUntil([&] { return window.contentItem()->width() == width; }));
    ASSERT_NO_FATAL_FAILURE(startOnShell(
        {"Home", "Work"}, "en",
        [moreWorkTasks](RootContainer& container) {
          TodoRepository& todos = *container.todoRepository;
          const auto add = [&](const char* title, TodoPriority priority, bool urgent, std::int64_t project,
                               QDateTime start, QDateTime end) {
            test::await(todos.createTodo({.title = title,
                                          .startedAt = start,
                                          .completedAt = end,
                                          .priority = priority,
                                          .isUrgent = urgent,
                                          .statusId = project == 1 ? std::optional<std::int64_t>(1) : std::nullopt,
                                          .projectId = project}));
          };
          add("Write the quarterly report", TodoPriority::high, true, 1, today(9), today(17, 30));
          add("Call the plumber", TodoPriority::medium, false, 1, today(22), today(22).addSecs(8 * 3600));
          add("Buy groceries", TodoPriority::low, false, 1, today(11), today(12));
          add("Prepare the board meeting", TodoPriority::high, false, 2, today(10), today(11));
          for (int i = 1; i <= moreWorkTasks; ++i)
            add(qPrintable(QString("Work task %1").arg(i)), TodoPriority::low, false, 2, today(8), today(9));
        },
        morePreferences));
    const QString pageButton = width >= 900 ? "rail-todo" : "pill-todo";
    ASSERT_NO_FATAL_FAILURE(tapNamed(pageButton));
    ASSERT_NE(waitFor("todoScreen"), nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return tileTitles().size() == 3; }))
        << tileTitles().join(", ").toStdString() << " / " << pageState().toStdString();
  }

  [[nodiscard]] QString pageState() const {
    QQuickItem* screen = find("todoScreen");
    if (!screen) return "no page";
    QObject* model = screen->property("model").value<QObject*>();
    return QString("status %1, rows %2, visible list %3")
        .arg(model->property("status").toInt())
        .arg(model->property("todos").value<QObject*>()->property("count").toInt())
        .arg(findWhere([](QQuickItem* i) { return i->objectName() == "todoListSliver"; }) != nullptr);
  }
  [[nodiscard]] QAbstractItemModel* rows() const {
    QObject* model = find("todoScreen")->property("model").value<QObject*>();
    return qobject_cast<QAbstractItemModel*>(model->property("todos").value<QObject*>());
  }
  // The titles of the page's rows, shown or not, in order.
  [[nodiscard]] QStringList rowTitles() const {
    QAbstractItemModel* model = rows();
    QStringList titles;
    const int title = model->roleNames().key("title");
    for (int row = 0; row < model->rowCount(); ++row) titles << model->index(row, 0).data(title).toString();
    return titles;
  }
  // `count` tasks of the active project, "Agent task 1" to "Agent task N", stored the way an outside agent does.
  void addHomeTasks(int count) {
    TodoRepository& todos = *app->started().container->todoRepository;
    const int before = rows()->rowCount();
    for (int i = 1; i <= count; ++i)
      test::await(todos.createTodo(
          {.title = QString("Agent task %1").arg(i), .startedAt = today(8), .completedAt = today(9), .projectId = 1}));
    ASSERT_TRUE(test::waitUntil([&] { return rows()->rowCount() == before + count; }));
  }
  void resizeWindow(int width, int height) {
    window.resize(width, height);
    ASSERT_TRUE(test::waitUntil([&] { return window.contentItem()->width() == width; }));
    settle();
  }
  // Scrolls `flickable` as far down as a user can.
  // A list view learns its height as it makes the cards it scrolls to, so this scrolls again until the end
  // stands still.
  void scrollToEnd(QQuickItem* flickable) {
    double scrolledTo = -1;
    for (int round = 0; round < 10; ++round) {
      const double origin = flickable->property("originY").toDouble();
      const double end = std::max(origin, origin + flickable->property("contentHeight").toDouble() +
                                              flickable->property("bottomMargin").toDouble() - flickable->height());
      if (end == scrolledTo) return;
      flickable->setProperty("contentY", end);
      settle();
      scrolledTo = end;
    }
  }
  void searchFor(const QString& text) {
    ASSERT_NO_FATAL_FAILURE(tapNamed("todoSearchField"));
    type(text);
  }
  // A tiny task model, downloaded into a cache of the test's own and chosen when `chosen`; the shell's
  // assistant follows the returned state from now on.
  std::shared_ptr<AiModelsNotifier> useTestModel(bool chosen) {
    aiModels = std::make_unique<test::AiTestModels>();
    aiModels->installModelFile(AiModel::qwen06b);
    aiService = std::make_unique<AiService>(
        std::make_shared<LocaleStorageImpl>(std::make_shared<PreferenceStore>(dir.filePath("ai-preferences.json"))),
        aiModels->options());
    if (chosen) test::await(aiService->setSelectedModel(AiModelKind::task, AiModel::qwen06b));
    auto notifier = std::make_shared<AiModelsNotifier>(*aiService);
    app->scope().overrideWith(aiModelsNotifier, notifier);
    test::await(notifier->loaded());
    return notifier;
  }
  std::unique_ptr<test::AiTestModels> aiModels;
  std::unique_ptr<AiService> aiService;
};

TEST_F(TodoScreenTest, ListsTheActiveProjectSearchesAndQuickCreates) {
  ASSERT_NO_FATAL_FAILURE(openListPage());
  EXPECT_EQ(tileTitles(), (QStringList{"Write the quarterly report", "Call the plumber", "Buy groceries"}))
      << "Work's task is not listed";
  QQuickItem* plumber = tile("Call the plumber");
  EXPECT_EQ(plumber->property("startTime").toString(), "22:00");
  EXPECT_EQ(plumber->property("endTime").toString(), "06:00");
  QQuickItem* report = tile("Write the quarterly report");
  EXPECT_EQ(report->property("statusName").toString(), "Pending");
  EXPECT_TRUE(report->property("isUrgent").toBool());
  shoot("todo-list-desktop-light.png");

  // A task another project gains meanwhile (an outside agent) stays out; one of this project comes in first.
  TodoRepository& todos = *app->started().container->todoRepository;
  test::await(todos.createTodo(
      {.title = "Agent's task for Work", .startedAt = today(8), .completedAt = today(9), .projectId = 2}));
  test::await(todos.createTodo(
      {.title = "Agent's task for Home", .startedAt = today(8), .completedAt = today(9), .projectId = 1}));
  ASSERT_TRUE(test::waitUntil([&] { return tileTitles().size() == 4; }));
  EXPECT_EQ(tileTitles().first(), "Agent's task for Home");

  ASSERT_NO_FATAL_FAILURE(searchFor("groc"));
  ASSERT_TRUE(test::waitUntil([&] { return tileTitles() == QStringList{"Buy groceries"}; }))
      << tileTitles().join(", ").toStdString();
  QQuickItem* quick = waitFor("quickCreateButton");
  ASSERT_NE(quick, nullptr);
  EXPECT_EQ(quick->property("text").toString(), "Create Todo \"groc\"");
  shoot("todo-list-search-desktop-light.png");

  ASSERT_NO_FATAL_FAILURE(tap(quick));
  // Stored, then the field clears and the list loads again without a search.
  ASSERT_TRUE(test::waitUntil([&] { return tileTitles().contains("groc") && tileTitles().size() == 5; }))
      << tileTitles().join(", ").toStdString();
  EXPECT_EQ(find("todoSearchField")->property("text").toString(), "");
  EXPECT_EQ(find("quickCreateButton"), nullptr);
}

// The module's endpoint answers agents without the interface's thread: a create_task is answered while that
// thread is stuck in one long piece of work (a slow layout, a modal loop of a platform dialog), and the list
// still shows the task once the thread is free again.
TEST_F(TodoScreenTest, AnAgentIsAnsweredWhileTheInterfaceIsBusyAndItsTaskIsListedAfterwards) {
  ASSERT_NO_FATAL_FAILURE(openListPage());
  RootContainer& container = *app->started().container;
  std::vector<std::string> journal;
  test::RecordingAnalytics agentAnalytics(journal);
  PathwiseMcpServer server(*container.database, *container.todoRepository, *container.projectRepository,
                           *container.notificationService, agentAnalytics, 0);
  const int port = test::await(server.start());
  std::atomic<bool> go{false};
  std::atomic<bool> answered{false};
  std::optional<QJsonValue> created;
  std::thread agent([&] {
    test::BlockingMcpClient client(port, 5000);
    if (!client.initialize()) return;
    while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    created = client.callTool("create_task", R"({"project_id":1,"title":"Filed while the window was busy"})");
    answered = true;
  });
  // The interface's thread runs no event for a second and a half: nothing posted to it gets done meanwhile.
  go = true;
  QElapsedTimer busy;
  busy.start();
  while (!answered && busy.elapsed() < 1500) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const bool answeredWhileBusy = answered;
  agent.join();
  EXPECT_TRUE(answeredWhileBusy) << "the agent waited for the interface's thread";
  ASSERT_TRUE(created.has_value());
  EXPECT_EQ(created->toObject().value("title").toString(), "Filed while the window was busy");
  ASSERT_TRUE(test::waitUntil([&] { return tileTitles().contains("Filed while the window was busy"); }))
      << tileTitles().join(", ").toStdString();
  EXPECT_EQ(tileTitles().size(), 4);
  // Logged like a task made in a screen, on the interface's thread.
  EXPECT_EQ(journal, std::vector<std::string>{"log todo_created"});
  server.stop();
}

TEST_F(TodoScreenTest, TheFilterSheetNarrowsTheListOnApplyOnly) {
  ASSERT_NO_FATAL_FAILURE(openListPage());
  ASSERT_NO_FATAL_FAILURE(tapNamed("filterButton"));
  ASSERT_NE(waitFor("todoFilterModal"), nullptr);
  QQuickItem* reset = waitFor("resetFiltersButton");
  EXPECT_FALSE(reset->property("actionable").toBool()) << "nothing to reset yet";
  ASSERT_NO_FATAL_FAILURE(tapNamed("priorityChip_high"));
  ASSERT_NO_FATAL_FAILURE(tapNamed("statusChip_1"));
  shoot("todo-filter-sheet-desktop-light.png");
  // Dismissed, the sheet changes nothing.
  press(Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return find("todoFilterModal") == nullptr; }));
  settle();
  EXPECT_EQ(tileTitles().size(), 3);

  ASSERT_NO_FATAL_FAILURE(tapNamed("filterButton"));
  ASSERT_NO_FATAL_FAILURE(tapNamed("priorityChip_high"));
  ASSERT_NO_FATAL_FAILURE(tapNamed("priorityChip_medium"));
  ASSERT_NO_FATAL_FAILURE(tapNamed("statusChip_1"));
  ASSERT_NO_FATAL_FAILURE(tapNamed("applyFiltersButton"));
  ASSERT_TRUE(test::waitUntil([&] {
    return tileTitles() == QStringList{"Write the quarterly report", "Call the plumber"};
  })) << tileTitles().join(", ").toStdString();
  QQuickItem* screen = find("todoScreen");
  EXPECT_EQ(screen->property("model").value<QObject*>()->property("filterCount").toInt(), 3);
  shoot("todo-list-filtered-desktop-light.png");

  // The next sheet opens with what was applied.
  ASSERT_NO_FATAL_FAILURE(tapNamed("filterButton"));
  ASSERT_NE(waitFor("todoFilterModal"), nullptr);
  const std::pair<const char*, bool> chips[] = {{"priorityChip_high", true},
                                                {"priorityChip_medium", true},
                                                {"priorityChip_low", false},
                                                {"statusChip_1", true},
                                                {"urgentChip", false}};
  for (const auto& [chip, selected] : chips) EXPECT_EQ(waitFor(chip)->property("selected").toBool(), selected) << chip;
  press(Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return find("todoFilterModal") == nullptr; }));
}

TEST_F(TodoScreenTest, ATilesMenuDeletesAfterConfirmation) {
  ASSERT_NO_FATAL_FAILURE(openListPage());
  ASSERT_NO_FATAL_FAILURE(longPress(tile("Buy groceries")));
  QQuickItem* remove = nullptr;
  ASSERT_TRUE(test::waitUntil([&] { return (remove = findText("Delete")) != nullptr; }));
  shoot("todo-tile-menu-desktop-light.png");
  ASSERT_NO_FATAL_FAILURE(tap(remove));
  ASSERT_NE(waitFor("deleteTodoModal"), nullptr);
  shoot("todo-delete-dialog-desktop-light.png");

  // Cancel keeps the task; confirming deletes it and closes the alert.
  ASSERT_NO_FATAL_FAILURE(tapNamed("cancelDeleteButton"));
  ASSERT_TRUE(test::waitUntil([&] { return find("deleteTodoModal") == nullptr; }));
  EXPECT_TRUE(tileTitles().contains("Buy groceries"));
  ASSERT_NO_FATAL_FAILURE(longPress(tile("Buy groceries")));
  ASSERT_TRUE(test::waitUntil([&] { return (remove = findText("Delete")) != nullptr; }));
  ASSERT_NO_FATAL_FAILURE(tap(remove));
  ASSERT_NO_FATAL_FAILURE(tapNamed("confirmDeleteButton"));
  ASSERT_TRUE(test::waitUntil([&] { return find("deleteTodoModal") == nullptr; }));
  EXPECT_TRUE(test::waitUntil([&] { return !tileTitles().contains("Buy groceries"); }));
  EXPECT_EQ(tileTitles().size(), 2);
}

TEST_F(TodoScreenTest, TheEditorCreatesEditsAndDeletesTasks) {
  ASSERT_NO_FATAL_FAILURE(openListPage());
  // Create from the page's add button: an empty title is refused, a typed one is stored in the active project.
  ASSERT_NO_FATAL_FAILURE(tapNamed("addTodoButton"));
  ASSERT_NE(waitFor("todoCreateScreen"), nullptr);
  EXPECT_EQ(find("todoMenuButton"), nullptr) << "a new task has no menu";
  shoot("todo-editor-create-desktop-light.png");
  ASSERT_NO_FATAL_FAILURE(tapNamed("todoSaveButton"));
  ASSERT_TRUE(test::waitUntil([&] { return findText("Cannot be empty") != nullptr; }));
  ASSERT_NO_FATAL_FAILURE(retype("todoTitleField", "Water the plants"));
  ASSERT_NO_FATAL_FAILURE(tapNamed("todoUrgentSwitch"));
  ASSERT_NO_FATAL_FAILURE(tapNamed("todoSaveButton"));
  ASSERT_TRUE(test::waitUntil([&] { return find("todoCreateScreen") == nullptr; }));
  ASSERT_TRUE(test::waitUntil([&] { return tile("Water the plants") != nullptr; }))
      << tileTitles().join(", ").toStdString();
  EXPECT_TRUE(tile("Water the plants")->property("isUrgent").toBool());
  EXPECT_EQ(tile("Water the plants")->property("startTime").toString(), "13:00");

  // Edit from a tile tap: the form shows the stored task; the changed title reaches the tile.
  ASSERT_NO_FATAL_FAILURE(tap(tile("Buy groceries")));
  ASSERT_NE(waitFor("todoUpdateScreen"), nullptr);
  ASSERT_TRUE(test::waitUntil([&] { return fieldText("todoTitleField") == "Buy groceries"; }));
  ASSERT_NO_FATAL_FAILURE(retype("todoTitleField", "Buy bread"));
  ASSERT_NO_FATAL_FAILURE(retype("todoDescriptionField", "Rye"));
  shoot("todo-editor-edit-desktop-light.png");
  // The priority and the status are picked from their dropdowns.
  for (const auto& [selector, entry] : {std::pair<QString, QString>{"todoPrioritySelector", "High"},
                                        std::pair<QString, QString>{"todoStatusSelector", "In Progress"}}) {
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(find(selector)));
    ASSERT_NO_FATAL_FAILURE(tapNamed(selector));
    QQuickItem* choice = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (choice = findText(entry)) != nullptr; })) << entry.toStdString();
    ASSERT_NO_FATAL_FAILURE(tap(choice));
    ASSERT_TRUE(test::waitUntil([&] { return !find(selector)->property("open").toBool(); }));
  }
  ASSERT_NO_FATAL_FAILURE(tapNamed("todoSaveButton"));
  ASSERT_TRUE(test::waitUntil([&] { return find("todoUpdateScreen") == nullptr; }));
  ASSERT_TRUE(test::waitUntil([&] { return tile("Buy bread") != nullptr; })) << tileTitles().join(", ").toStdString();
  EXPECT_EQ(tile("Buy groceries"), nullptr);
  TodoRepository& todos = *app->started().container->todoRepository;
  const std::optional<Todo> stored =
      test::await(todos.getSingleTodo(tile("Buy bread")->property("todoId").toLongLong()));
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->description, "Rye");
  EXPECT_EQ(stored->priority, TodoPriority::high);
  const std::vector<TodoStatusData> statuses = test::await(todos.getTodoStatuses(1));
  ASSERT_TRUE(stored->statusId.has_value());
  const auto status = std::find_if(statuses.begin(), statuses.end(),
                                   [&](const TodoStatusData& s) { return s.id == *stored->statusId; });
  ASSERT_NE(status, statuses.end());
  EXPECT_EQ(status->name, "In Progress");

  // Delete through the editor's menu: the confirmation deletes the task and the editor closes with it.
  ASSERT_NO_FATAL_FAILURE(tap(tile("Buy bread")));
  ASSERT_NE(waitFor("todoUpdateScreen"), nullptr);
  ASSERT_TRUE(test::waitUntil([&] { return fieldText("todoTitleField") == "Buy bread"; }));
  ASSERT_NO_FATAL_FAILURE(tapNamed("todoMenuButton"));
  QQuickItem* remove = nullptr;
  ASSERT_TRUE(test::waitUntil([&] { return (remove = findText("Delete Todo")) != nullptr; }));
  shoot("todo-editor-menu-desktop-light.png");
  ASSERT_NO_FATAL_FAILURE(tap(remove));
  ASSERT_NO_FATAL_FAILURE(tapNamed("confirmDeleteButton"));
  ASSERT_TRUE(test::waitUntil([&] { return find("todoUpdateScreen") == nullptr; }));
  EXPECT_TRUE(test::waitUntil([&] { return tile("Buy bread") == nullptr; }));
}

// Deleting a task closes what shows it and nothing else: its editor opened over another editor closes, the lower
// editor stays, loses the task's card and its id, and still saves.
TEST_F(TodoScreenTest, DeletingARelatedTaskFromItsEditorLeavesTheLowerEditorSavable) {
  ASSERT_NO_FATAL_FAILURE(openListPage(1280, 1100));
  TodoRepository& todos = *app->started().container->todoRepository;
  const qint64 plumber = tile("Call the plumber")->property("todoId").toLongLong();
  const qint64 bags = test::await(todos.createTodo({.title = "Pack the bags",
                                                    .startedAt = today(7),
                                                    .completedAt = today(8),
                                                    .projectId = 1,
                                                    .relatedTodoIds = {plumber}}))
                          .id;
  const auto editors = [&] {
    std::vector<QQuickItem*> found;
    (void)findWhere([&](QQuickItem* item) {
      if (item->objectName() == "todoUpdateScreen") found.push_back(item);
      return false;
    });
    return found;
  };
  // The item named `objectName` inside the editor of `todoId`.
  const auto inEditor = [&](qint64 todoId, const QString& objectName) -> QQuickItem* {
    return findWhere([&](QQuickItem* item) {
      if (item->objectName() != objectName) return false;
      for (QQuickItem* parent = item->parentItem(); parent; parent = parent->parentItem())
        if (parent->objectName() == "todoUpdateScreen") return parent->property("todoId").toLongLong() == todoId;
      return false;
    });
  };

  ASSERT_TRUE(test::waitUntil([&] { return tile("Pack the bags") != nullptr; }));
  ASSERT_NO_FATAL_FAILURE(tap(tile("Pack the bags")));
  ASSERT_TRUE(test::waitUntil([&] { return tileTitles("relatedTodosSection") == QStringList{"Call the plumber"}; }));
  // The editor has come to rest before the card is held.
  settle(600);
  ASSERT_NO_FATAL_FAILURE(longPress(tile("Call the plumber", "relatedTodosSection")));
  QQuickItem* edit = nullptr;
  ASSERT_TRUE(test::waitUntil([&] { return (edit = findText("Edit")) != nullptr; }));
  ASSERT_NO_FATAL_FAILURE(tap(edit));
  ASSERT_TRUE(test::waitUntil([&] { return editors().size() == 2; }));
  ASSERT_TRUE(test::waitUntil([&] {
    QQuickItem* title = inEditor(plumber, "todoTitleField");
    return title && title->property("text").toString() == "Call the plumber";
  }));

  ASSERT_NO_FATAL_FAILURE(tap(inEditor(plumber, "todoMenuButton")));
  QQuickItem* remove = nullptr;
  ASSERT_TRUE(test::waitUntil([&] { return (remove = findText("Delete Todo")) != nullptr; }));
  ASSERT_NO_FATAL_FAILURE(tap(remove));
  ASSERT_NO_FATAL_FAILURE(tapNamed("confirmDeleteButton"));
  ASSERT_TRUE(test::waitUntil([&] { return find("deleteTodoModal") == nullptr && editors().size() == 1; }));
  EXPECT_EQ(editors().front()->property("todoId").toLongLong(), bags);
  ASSERT_TRUE(test::waitUntil([&] { return tileTitles("relatedTodosSection").isEmpty(); }));
  QObject* form = editors().front()->property("model").value<QObject*>();
  EXPECT_TRUE(form->property("relatedIds").toList().isEmpty());

  ASSERT_NO_FATAL_FAILURE(tap(inEditor(bags, "todoSaveButton")));
  ASSERT_TRUE(test::waitUntil([&] { return editors().empty(); }))
      << form->property("errorText").toString().toStdString();
  EXPECT_TRUE(test::waitUntil([&] { return tile("Call the plumber") == nullptr; }));
}

TEST_F(TodoScreenTest, TheEditorRelatesTasksOfEveryProjectThroughThePicker) {
  // Tall enough for the whole form with two related tasks.
  ASSERT_NO_FATAL_FAILURE(openListPage(1280, 1100));
  ASSERT_NO_FATAL_FAILURE(tap(tile("Buy groceries")));
  ASSERT_NE(waitFor("todoUpdateScreen"), nullptr);
  ASSERT_TRUE(test::waitUntil([&] { return fieldText("todoTitleField") == "Buy groceries"; }));
  ASSERT_NO_FATAL_FAILURE(tapNamed("addRelatedTodoButton"));
  ASSERT_NE(waitFor("todoPickerModal"), nullptr);
  // Every project's tasks but the edited one.
  ASSERT_TRUE(test::waitUntil([&] { return tileTitles("todoPickerModal").size() == 3; }))
      << tileTitles("todoPickerModal").join(", ").toStdString();
  EXPECT_FALSE(tileTitles("todoPickerModal").contains("Buy groceries"));
  EXPECT_EQ(find("todoPickerCount"), nullptr) << "nothing selected yet";
  ASSERT_NO_FATAL_FAILURE(tap(tile("Prepare the board meeting", "todoPickerModal")));
  ASSERT_NO_FATAL_FAILURE(tap(tile("Call the plumber", "todoPickerModal")));
  ASSERT_NE(waitFor("todoPickerCount"), nullptr);
  shoot("todo-picker-desktop-light.png");
  // The picker's search is its own: the page behind it keeps its three cards.
  ASSERT_NO_FATAL_FAILURE(tapNamed("todoPickerSearch"));
  type("plumb");
  ASSERT_TRUE(test::waitUntil([&] { return tileTitles("todoPickerModal") == QStringList{"Call the plumber"}; }));
  settle();
  QObject* page = find("todoScreen")->property("model").value<QObject*>();
  EXPECT_EQ(page->property("todos").value<QObject*>()->property("count").toInt(), 3) << pageState().toStdString();
  ASSERT_NO_FATAL_FAILURE(tapNamed("todoPickerSelect"));
  ASSERT_TRUE(test::waitUntil([&] { return find("todoPickerModal") == nullptr; }));

  // Shown in the order of selection; one removed before saving.
  ASSERT_TRUE(test::waitUntil([&] {
    return tileTitles("relatedTodosSection") == QStringList{"Prepare the board meeting", "Call the plumber"};
  })) << tileTitles("relatedTodosSection").join(", ").toStdString();
  shoot("todo-editor-related-desktop-light.png");
  const qint64 plumber = tile("Call the plumber", "relatedTodosSection")->property("todoId").toLongLong();
  ASSERT_NO_FATAL_FAILURE(tapNamed("removeRelatedTodo_" + QString::number(plumber)));
  ASSERT_TRUE(
      test::waitUntil([&] { return tileTitles("relatedTodosSection") == QStringList{"Prepare the board meeting"}; }));
  const qint64 groceries = find("todoUpdateScreen")->property("todoId").toLongLong();
  ASSERT_NO_FATAL_FAILURE(tapNamed("todoSaveButton"));
  ASSERT_TRUE(test::waitUntil([&] { return find("todoUpdateScreen") == nullptr; }));
  TodoRepository& todos = *app->started().container->todoRepository;
  const std::vector<Todo> related = test::await(todos.getRelatedByTodo(groceries));
  ASSERT_EQ(related.size(), 1u);
  EXPECT_EQ(related[0].title, "Prepare the board meeting");

  // The reminder choices, for review.
  ASSERT_NO_FATAL_FAILURE(tapNamed("addTodoButton"));
  ASSERT_NE(waitFor("todoCreateScreen"), nullptr);
  ASSERT_NO_FATAL_FAILURE(tapNamed("todoReminderSelector"));
  ASSERT_TRUE(test::waitUntil([&] { return findText("30 minutes before") != nullptr; }));
  shoot("todo-editor-reminder-desktop-light.png");
}

TEST_F(TodoScreenTest, ThePickerIsATallDraggableSheetThatCreatesOnlyTheTilesInView) {
  // Tall enough for the editor's Add button; the picker then follows the window down to 720 px.
  ASSERT_NO_FATAL_FAILURE(openListPage(1280, 1100, {}, 200));
  ASSERT_NO_FATAL_FAILURE(tap(tile("Buy groceries")));
  ASSERT_NE(waitFor("todoUpdateScreen"), nullptr);
  ASSERT_TRUE(test::waitUntil([&] { return fieldText("todoTitleField") == "Buy groceries"; }));
  ASSERT_NO_FATAL_FAILURE(tapNamed("addRelatedTodoButton"));
  QQuickItem* list = waitFor("todoPickerList");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(test::waitUntil([&] { return list->property("count").toInt() == 203; }))
      << list->property("count").toInt();
  QQuickItem* sheet = find("draggableSheet");
  ASSERT_TRUE(test::waitUntil([&] { return qAbs(sheet->height() - 0.9 * 1100) < 1; })) << sheet->height();
  window.resize(1280, 720);
  ASSERT_TRUE(test::waitUntil([&] { return qAbs(sheet->height() - 0.9 * 720) < 1; })) << sheet->height();
  ASSERT_TRUE(test::waitUntil([&] { return sceneRect(sheet).bottom() == 720; })) << sceneRect(sheet).bottom();
  EXPECT_EQ(sheet->width(), 640) << "at most 640 px wide on a wide window";
  EXPECT_EQ(sceneRect(sheet).center().x(), 640) << "centred";

  // Only a screenful of the 203 tiles exists.
  const auto tilesMade = [&] {
    int made = 0;
    (void)findWhere([&](QQuickItem* item) {
      made += item->objectName() == "todoPickerItem";
      return false;
    });
    return made;
  };
  EXPECT_GT(tilesMade(), 3);
  EXPECT_LT(tilesMade(), 30);

  // Dragging the list up first grows the sheet to 0.95 of the window, then scrolls the list to its last task.
  const QRectF viewport = sceneRect(list);
  const QPoint low = QPointF(viewport.center().x(), viewport.bottom() - 20).toPoint();
  const QPoint high = QPointF(viewport.center().x(), viewport.top() + 20).toPoint();
  ASSERT_NO_FATAL_FAILURE(dragOnWindow(low, low - QPoint(0, 100)));
  EXPECT_NEAR(sheet->height(), 0.95 * 720, 0.5);
  for (int i = 0; i < 60 && !list->property("atYEnd").toBool(); ++i) ASSERT_NO_FATAL_FAILURE(dragOnWindow(low, high));
  ASSERT_TRUE(list->property("atYEnd").toBool());
  EXPECT_NEAR(sheet->height(), 0.95 * 720, 0.5) << "the sheet stops at its maximum";
  const auto* rows = qobject_cast<QAbstractItemModel*>(list->property("model").value<QObject*>());
  ASSERT_NE(rows, nullptr);
  const QString lastTitle = rows->index(rows->rowCount() - 1, 0).data(rows->roleNames().key("title")).toString();
  QQuickItem* last = tile(lastTitle, "todoPickerModal");
  ASSERT_NE(last, nullptr) << lastTitle.toStdString();
  EXPECT_LE(sceneRect(last).bottom(), sceneRect(list).bottom() + 1) << "the last task shows in full";
  EXPECT_LT(tilesMade(), 30) << "tiles scrolled out go";
  ASSERT_NO_FATAL_FAILURE(tap(last));
  ASSERT_NE(waitFor("todoPickerCount"), nullptr);
  shoot("todo-picker-sheet-desktop-light.png");
  setDark(true);
  shoot("todo-picker-sheet-desktop-dark.png");
  window.resize(420, 760);
  ASSERT_TRUE(test::waitUntil([&] { return sheet->width() == 420; }));
  shoot("todo-picker-sheet-mobile-dark.png");
  setDark(false);
  shoot("todo-picker-sheet-mobile-light.png");

  // The close button gives no result: the task picked above is not related.
  QQuickItem* close = findWhere([&](QQuickItem* item) {
    return QByteArray(item->metaObject()->className()).startsWith("AppBackButton") && sheet->isAncestorOf(item);
  });
  ASSERT_NO_FATAL_FAILURE(tap(close));
  ASSERT_TRUE(test::waitUntil([&] { return find("todoPickerModal") == nullptr; }));
  settle();
  EXPECT_TRUE(tileTitles("relatedTodosSection").isEmpty());
  QObject* editor = find("todoUpdateScreen")->property("model").value<QObject*>();
  EXPECT_TRUE(editor->property("relatedIds").toList().isEmpty());
}

TEST_F(TodoScreenTest, EmptyErrorAndMobileDarkForms) {
  ASSERT_NO_FATAL_FAILURE(openListPage(420, 760, R"("isDarkMode": true)"));
  shoot("todo-list-mobile-dark.png");
  ASSERT_NO_FATAL_FAILURE(longPress(tile("Call the plumber")));
  ASSERT_TRUE(test::waitUntil([&] { return findText("Edit") != nullptr; }));
  shoot("todo-tile-menu-mobile-dark.png");
  // Escape closes the menu; opened again, its Edit entry opens the editor.
  press(Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return findText("Edit") == nullptr; }));
  ASSERT_NO_FATAL_FAILURE(longPress(tile("Call the plumber")));
  ASSERT_TRUE(test::waitUntil([&] { return findText("Edit") != nullptr; }));
  ASSERT_NO_FATAL_FAILURE(tap(findText("Edit")));
  QQuickItem* editor = waitFor("todoUpdateScreen");
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(test::waitUntil([&] { return fieldText("todoTitleField") == "Call the plumber"; }));
  shoot("todo-editor-edit-mobile-dark.png");
  press(Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return find("todoUpdateScreen") == nullptr; }));
  // Both tabs of a new task and its reminder choices.
  useTestModel(true);
  ASSERT_NO_FATAL_FAILURE(tapNamed("addTodoButton"));
  ASSERT_NE(waitFor("aiPhraseField"), nullptr);
  shoot("todo-editor-create-ai-mobile-dark.png");
  ASSERT_NO_FATAL_FAILURE(tap(findText("Manual")));
  ASSERT_NE(waitFor("todoTitleField"), nullptr);
  shoot("todo-editor-create-mobile-dark.png");
  ASSERT_NO_FATAL_FAILURE(scrollIntoView(find("todoReminderSelector")));
  ASSERT_NO_FATAL_FAILURE(tapNamed("todoReminderSelector"));
  ASSERT_TRUE(test::waitUntil([&] { return findText("30 minutes before") != nullptr; }));
  shoot("todo-editor-reminder-mobile-dark.png");
  // Escape closes the list first, then the form.
  press(Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return findText("30 minutes before") == nullptr; }));
  ASSERT_NE(find("todoCreateScreen"), nullptr);
  press(Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return find("todoCreateScreen") == nullptr; }));

  ASSERT_NO_FATAL_FAILURE(tapNamed("filterButton"));
  ASSERT_NE(waitFor("todoFilterModal"), nullptr);
  shoot("todo-filter-sheet-mobile-dark.png");
  press(Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return find("todoFilterModal") == nullptr; }));

  ASSERT_NO_FATAL_FAILURE(searchFor("nothing like this"));
  ASSERT_NE(waitFor("todoListEmpty"), nullptr);
  shoot("todo-list-empty-mobile-dark.png");
  // A search longer than the repository takes finds nothing, like any other.
  type(QString(GetAllTodosParams::kMaxSearchLength, 'x'));
  ASSERT_TRUE(
      test::waitUntil([&] { return fieldText("todoSearchField").size() > GetAllTodosParams::kMaxSearchLength; }));
  settle(TodoScreenModel::kSearchPauseMs + 100);
  ASSERT_NE(waitFor("todoListEmpty"), nullptr);
  EXPECT_EQ(find("todoListError"), nullptr);
  shoot("todo-list-long-search-mobile-dark.png");
}

TEST_F(TodoScreenTest, TheCreateFormOffersTheAssistantWhileATaskModelIsReady) {
  ASSERT_NO_FATAL_FAILURE(openListPage());
  const auto notifier = useTestModel(false);

  // No ready model: the fields alone, on the route of a new task.
  ASSERT_NO_FATAL_FAILURE(tapNamed("addTodoButton"));
  QQuickItem* screen = waitFor("todoCreateScreen");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->property("modalRoute").value<QObject*>()->property("name").toString(), "/todos/create");
  ASSERT_NE(waitFor("todoTitleField"), nullptr);
  EXPECT_EQ(find("todoEditorTabs"), nullptr);
  EXPECT_EQ(find("aiPhraseField"), nullptr);

  // The form follows the choice: the assistant's tab shows up and is the one shown.
  test::await(notifier->select(AiModel::qwen06b));
  ASSERT_NE(waitFor("todoEditorTabs"), nullptr);
  ASSERT_NE(waitFor("aiPhraseField"), nullptr);
  EXPECT_EQ(find("todoTitleField"), nullptr);
  shoot("todo-editor-create-ai-desktop-light.png");

  // What is typed in the fields survives a switch to the assistant and back.
  ASSERT_NO_FATAL_FAILURE(tap(findText("Manual")));
  ASSERT_NO_FATAL_FAILURE(retype("todoTitleField", "Draft"));
  ASSERT_NO_FATAL_FAILURE(tap(findText("AI")));
  ASSERT_NO_FATAL_FAILURE(tapNamed("aiPhraseField"));
  type("Call Peter tomorrow at 10");
  ASSERT_NO_FATAL_FAILURE(tap(findText("Manual")));
  EXPECT_EQ(fieldText("todoTitleField"), "Draft");
  ASSERT_NO_FATAL_FAILURE(tap(findText("AI")));
  EXPECT_EQ(fieldText("aiPhraseField"), "Call Peter tomorrow at 10");

  // A parsed phrase fills the fields with the proposal, shows them and empties the phrase.
  QObject* editor = screen->property("model").value<QObject*>();
  ASSERT_NO_FATAL_FAILURE(tapNamed("aiParseButton"));
  ASSERT_TRUE(test::waitUntil([&] { return find("todoTitleField") != nullptr; }, 60000));
  EXPECT_EQ(editor->property("tab").toInt(), TodoEditorModel::ManualTab);
  EXPECT_EQ(find("aiInputFailure"), nullptr);
  EXPECT_NE(fieldText("todoTitleField"), "Draft") << "the proposal's title replaced the typed one";
  ASSERT_NO_FATAL_FAILURE(tap(findText("AI")));
  EXPECT_EQ(fieldText("aiPhraseField"), "");
  press(Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return find("todoCreateScreen") == nullptr; }));

  // An existing task's editor has no assistant and is on the task's own route.
  ASSERT_NO_FATAL_FAILURE(tap(tile("Buy groceries")));
  QQuickItem* update = waitFor("todoUpdateScreen");
  ASSERT_NE(update, nullptr);
  const qint64 id = update->property("todoId").toLongLong();
  EXPECT_EQ(update->property("modalRoute").value<QObject*>()->property("name").toString(),
            "/todos/" + QString::number(id));
  EXPECT_EQ(find("todoEditorTabs"), nullptr);
}

// A search too long for the repository finds nothing, as no task's text holds it; the quick-create button keeps
// to its row (as wide as the row, at most 500 px) at either layout, its label ending in an ellipsis.
TEST_F(TodoScreenTest, ALongSearchFindsNothingAndKeepsTheQuickCreateButtonInItsRow) {
  ASSERT_NO_FATAL_FAILURE(openListPage(420, 760));
  ASSERT_NO_FATAL_FAILURE(tapNamed("todoSearchField"));
  find("todoSearchField")->setProperty("text", QString(GetAllTodosParams::kMaxSearchLength, 'x'));
  press(Qt::Key_End);
  type("x");
  ASSERT_EQ(fieldText("todoSearchField").size(), GetAllTodosParams::kMaxSearchLength + 1);
  ASSERT_NE(waitFor("todoListEmpty"), nullptr) << pageState().toStdString();
  EXPECT_EQ(find("todoListError"), nullptr);
  for (const int width : {420, 1300}) {
    SCOPED_TRACE(width);
    ASSERT_NO_FATAL_FAILURE(resizeWindow(width, 760));
    QQuickItem* quick = find("quickCreateButton");
    ASSERT_NE(quick, nullptr);
    QQuickItem* body = quick->findChild<QQuickItem*>("body");
    const QRectF row = sceneRect(find("todoSearchField")->parentItem());
    const double expected = std::min(500.0, find("todoScreen")->width() - 32);
    EXPECT_DOUBLE_EQ(row.width(), expected);
    EXPECT_DOUBLE_EQ(sceneRect(body).width(), expected);
    EXPECT_DOUBLE_EQ(sceneRect(body).left(), row.left());
    QQuickItem* label = findWhere([&](QQuickItem* item) {
      return body->isAncestorOf(item) && item->property("text").toString().startsWith("Create Todo \"xxx");
    });
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->property("truncated").toBool()) << "the label ends in an ellipsis";
    EXPECT_LE(sceneRect(label).right(), sceneRect(body).right());
    shoot(QString("todo-quick-create-long-%1.png").arg(width));
  }
}

// Quick create puts the new task where a task created in the editor or by an agent goes, first, and the list
// never shows it alone nor moves it on a later load; a narrow window scrolled down comes back to it.
TEST_F(TodoScreenTest, AQuickCreatedTaskComesFirstWithoutAFlashAndScrollsIntoView) {
  ASSERT_NO_FATAL_FAILURE(openListPage(420, 760));
  ASSERT_NO_FATAL_FAILURE(addHomeTasks(16));
  ASSERT_EQ(rowTitles().first(), "Agent task 16") << "an agent's task comes first";
  QQuickItem* list = find("todoListSliver");
  ASSERT_NO_FATAL_FAILURE(scrollToEnd(list));
  ASSERT_GT(list->property("contentY").toDouble() - list->property("originY").toDouble(), 300) << "scrolled down";

  ASSERT_NO_FATAL_FAILURE(searchFor("Water the plants"));
  ASSERT_NE(waitFor("todoListEmpty"), nullptr);
  std::vector<QStringList> seen;
  QAbstractItemModel* model = rows();
  const auto snapshot = [&] { seen.push_back(rowTitles()); };
  QObject::connect(model, &QAbstractItemModel::rowsInserted, list, snapshot);
  QObject::connect(model, &QAbstractItemModel::rowsRemoved, list, snapshot);
  QObject::connect(model, &QAbstractItemModel::rowsMoved, list, snapshot);
  QObject::connect(model, &QAbstractItemModel::dataChanged, list, snapshot);
  QObject::connect(model, &QAbstractItemModel::modelReset, list, snapshot);
  ASSERT_NO_FATAL_FAILURE(tapNamed("quickCreateButton"));
  ASSERT_TRUE(test::waitUntil([&] { return fieldText("todoSearchField").isEmpty() && rowTitles().size() == 20; }))
      << rowTitles().join(", ").toStdString();
  settle(TodoScreenModel::kSearchPauseMs + 300);
  const QStringList final = rowTitles();
  EXPECT_EQ(final.first(), "Water the plants");
  EXPECT_EQ(final.size(), 20);
  for (const QStringList& titles : seen) {
    EXPECT_NE(titles, QStringList{"Water the plants"}) << "never alone";
    if (titles.contains("Water the plants")) {
      EXPECT_EQ(titles.first(), "Water the plants") << titles.join(", ").toStdString();
    }
  }
  EXPECT_EQ(seen.back(), final) << "the pause after clearing loaded nothing that moved it";

  QQuickItem* created = tile("Water the plants");
  ASSERT_NE(created, nullptr);
  EXPECT_GE(sceneRect(created).top(), sceneRect(find("todoSearchHeader")).bottom() - 1) << "below the header";
  EXPECT_LE(sceneRect(created).bottom(), window.height() - 88) << "above the page bar";
  shoot("todo-quick-created-mobile-light.png");
}

// A refusal under quick create says why (also for nothing but spaces) and goes when its cause goes: the field
// cleared with its clear button or edited, or the page left for another.
TEST_F(TodoScreenTest, AQuickCreateRefusalSaysWhyAndGoesWithItsCause) {
  ASSERT_NO_FATAL_FAILURE(openListPage());
  ASSERT_NO_FATAL_FAILURE(tapNamed("todoSearchField"));
  EXPECT_EQ(find("searchClearButton"), nullptr) << "nothing to clear";
  type("milk");
  press(Qt::Key_Return);
  EXPECT_FALSE(test::waitUntil([&] { return tileTitles().contains("milk"); }, 400)) << "Enter searches, never creates";
  press(Qt::Key_End);
  for (int i = 0; i < 4; ++i) press(Qt::Key_Backspace);
  type("  ");
  ASSERT_NO_FATAL_FAILURE(tapNamed("quickCreateButton"));
  ASSERT_NE(waitFor("quickCreateError"), nullptr) << "spaces only";
  EXPECT_EQ(find("quickCreateError")->property("text").toString(), "Cannot be empty");
  shoot("todo-quick-create-blank-desktop-light.png");

  struct Cause {
    const char* name;
    std::function<void()> remove;
  };
  const Cause causes[] = {
      {"cleared with the clear button", [&] { tapNamed("searchClearButton"); }},
      {"edited",
       [&] {
         press(Qt::Key_End);
         press(Qt::Key_Backspace);
       }},
      {"another page visited",
       [&] {
         tapNamed("rail-settings");
         ASSERT_NE(waitFor("settingsScreen"), nullptr);
         tapNamed("rail-todo");
         ASSERT_NE(waitFor("todoScreen"), nullptr);
       }},
  };
  for (const Cause& cause : causes) {
    SCOPED_TRACE(cause.name);
    find("todoSearchField")->setProperty("text", QString(256, 'x'));
    ASSERT_NO_FATAL_FAILURE(tapNamed("quickCreateButton"));
    QQuickItem* tooLong = waitFor("quickCreateError");
    ASSERT_NE(tooLong, nullptr);
    EXPECT_EQ(tooLong->property("text").toString(), "Must at most be 255 characters long.");
    ASSERT_NO_FATAL_FAILURE(cause.remove());
    EXPECT_TRUE(test::waitUntil([&] { return find("quickCreateError") == nullptr; }));
  }
  // The clear button emptied the field and the list came back whole.
  ASSERT_NO_FATAL_FAILURE(tapNamed("searchClearButton"));
  EXPECT_EQ(fieldText("todoSearchField"), "");
  EXPECT_EQ(find("searchClearButton"), nullptr);
  EXPECT_TRUE(test::waitUntil([&] { return tileTitles().size() == 3; })) << tileTitles().join(", ").toStdString();
}

// A card that wrapped its long title in a narrow window is one line high again once the window is wide (the
// urgent badge makes the text column taller than the times, so a second title line shows in the height).
TEST_F(TodoScreenTest, ACardFollowsTheWindowWidthBackToItsOneLineHeight) {
  ASSERT_NO_FATAL_FAILURE(openListPage(420, 760));
  const QString longTitle =
      "Collect every receipt of the year, sort them by month, scan them all and hand them over to the accountant by "
      "Friday";
  TodoRepository& todos = *app->started().container->todoRepository;
  for (const QString& title : {QString("Short"), longTitle})
    test::await(todos.createTodo(
        {.title = title, .startedAt = today(8), .completedAt = today(9), .isUrgent = true, .projectId = 1}));
  ASSERT_TRUE(test::waitUntil([&] { return tile(longTitle) != nullptr && tile("Short") != nullptr; }));
  for (const int narrow : {420, 950}) {
    SCOPED_TRACE(narrow);
    ASSERT_NO_FATAL_FAILURE(resizeWindow(narrow, 760));
    EXPECT_GT(tile(longTitle)->height(), tile("Short")->height()) << "wrapped";
    ASSERT_NO_FATAL_FAILURE(resizeWindow(1280, 760));
    EXPECT_TRUE(test::waitUntil([&] { return tile(longTitle)->height() == tile("Short")->height(); }))
        << tile(longTitle)->height() << " vs " << tile("Short")->height();
  }
  shoot("todo-card-widened-desktop-light.png");
}

// The floating voice button covers neither the last card nor the settings' last line, on either layout; while no
// model is ready a tap on it opens the AI settings.
TEST_F(TodoScreenTest, TheVoiceButtonCoversNoCardAndOpensTheAiSettingsWithoutAModel) {
  ASSERT_NO_FATAL_FAILURE(openListPage(1300, 760));
  ASSERT_NO_FATAL_FAILURE(addHomeTasks(10));
  QQuickItem* list = find("todoListSliver");
  const auto lastCardBottom = [&] {
    scrollToEnd(list);
    return sceneRect(itemsNamed("todoTile").back()).bottom();
  };
  QQuickItem* voice = find("voiceButton");
  ASSERT_NE(voice, nullptr);
  EXPECT_LE(lastCardBottom(), sceneRect(voice).top());
  ASSERT_NO_FATAL_FAILURE(tap(voice));
  ASSERT_NE(waitFor("aiSettingsScreen"), nullptr);
  shoot("todo-voice-settings-desktop-light.png");
  press(Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return find("aiSettingsScreen") == nullptr; }));

  ASSERT_NO_FATAL_FAILURE(tapNamed("rail-settings"));
  QQuickItem* settings = waitFor("settingsScreen");
  ASSERT_NE(settings, nullptr);
  const auto lastSettingsBottom = [&] {
    auto* flick = settings->property("flickable").value<QQuickItem*>();
    flick->setProperty("contentY", std::max(0.0, flick->property("contentHeight").toDouble() - flick->height()));
    settle();
    return sceneRect(find("versionText")).bottom();
  };
  EXPECT_LE(lastSettingsBottom(), sceneRect(find("voiceButton")).top());

  ASSERT_NO_FATAL_FAILURE(resizeWindow(420, 760));
  QQuickItem* bar = find("pillBar");
  ASSERT_NE(bar, nullptr);
  EXPECT_LE(lastSettingsBottom(), sceneRect(bar).top());
  ASSERT_NO_FATAL_FAILURE(openShellPage("todo"));
  EXPECT_LE(lastCardBottom(), sceneRect(bar).top());
  ASSERT_NO_FATAL_FAILURE(tapNamed("voiceButton"));
  ASSERT_NE(waitFor("aiSettingsScreen"), nullptr);
  shoot("todo-voice-settings-mobile-light.png");
}

// On the desktop layout the cards end before the floating voice button, so that it covers none of them (nor the
// start time at a card's right end) wherever the list is scrolled; on the mobile layout, where the page bar
// floats along the bottom, they keep their usual margin.
TEST_F(TodoScreenTest, TheVoiceButtonCoversNoCardWhereverTheListIsScrolled) {
  ASSERT_NO_FATAL_FAILURE(openListPage(1300, 760));
  ASSERT_NO_FATAL_FAILURE(addHomeTasks(20));
  QQuickItem* list = find("todoListSliver");
  const QRectF voice = sceneRect(waitFor("voiceButton"));
  int seen = 0;
  for (double y = 0; y < 2000; y += 45) {
    list->setProperty("contentY", y);
    settle(30);
    for (QQuickItem* card : itemsNamed("todoTile")) {
      ++seen;
      EXPECT_FALSE(sceneRect(card).intersects(voice))
          << card->property("title").toString().toStdString() << " at " << y;
    }
  }
  EXPECT_GT(seen, 40);
  shoot("todo-voice-button-room-desktop-light.png");

  ASSERT_NO_FATAL_FAILURE(resizeWindow(420, 760));
  list->setProperty("contentY", 0);
  settle();
  const QRectF card = sceneRect(itemsNamed("todoTile").front());
  EXPECT_EQ(card.left(), 16);
  EXPECT_EQ(card.right(), 420 - 16);
}

// In a window too short for them the loading, error and empty forms scroll, so the empty form's button stays
// reachable; a failed load shows its text.
TEST_F(TodoScreenTest, TheLoadingErrorAndEmptyFormsScrollInAShortWindow) {
  window.resize(1280, 250);
  ASSERT_NO_FATAL_FAILURE(startOnShell());
  test::ScriptedTodoRepository scripted;
  app->scope().overrideWith(todoListNotifier, std::make_shared<TodoListNotifier>(scripted));
  ASSERT_NO_FATAL_FAILURE(tapNamed("rail-todo"));
  QQuickItem* body = waitFor("todoListBody");
  ASSERT_NE(body, nullptr);
  ASSERT_NE(waitFor("todoListLoading"), nullptr);
  ASSERT_TRUE(test::waitUntil([&] { return !scripted.lists.empty(); }));
  const auto scrollsToItsEnd = [&](const QString& form) {
    const double end = body->property("contentHeight").toDouble() - body->height();
    EXPECT_GT(end, 0) << form.toStdString() << " does not fit";
    body->setProperty("contentY", end);
    settle();
    EXPECT_LE(sceneRect(find(form)).bottom(), sceneRect(body).bottom() + 1) << form.toStdString();
    body->setProperty("contentY", 0);
  };
  scrollsToItsEnd("todoListLoading");
  scripted.lists.back().fail("The database file could not be read: the disk is gone, and so is every task on it");
  QQuickItem* error = waitFor("todoListError");
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(error->property("text").toString().startsWith("The database file could not be read"));
  scrollsToItsEnd("todoListError");
  shoot("todo-list-error-short-desktop-light.png");

  ASSERT_NO_FATAL_FAILURE(searchFor("a"));
  ASSERT_TRUE(test::waitUntil([&] { return scripted.lists.size() == 2; }));
  scripted.lists.back().answer({});
  ASSERT_NE(waitFor("todoListEmpty"), nullptr);
  scrollsToItsEnd("emptyCreateButton");
}

}  // namespace
