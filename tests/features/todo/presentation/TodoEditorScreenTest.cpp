#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>

#include "AppMainFixture.h"
#include "McpAgent.h"
#include "TestHelpers.h"
#include "components/routes/Navigator.h"
#include "core/database/AppDatabase.h"
#include "core/ui/ModalRoute.h"
#include "core/ui/ObservableValue.h"
#include "fakes/ScriptedTodoRepository.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "features/todo/data/TodoRepository.h"
#include "features/todo/notifiers/TodoProviders.h"

using namespace vellora;
using nlohmann::json;

namespace {

QDateTime today(int hour, int minute = 0) {
  return QDateTime(QDate::currentDate(), QTime(hour, minute), Qt::LocalTime);
}

// The task editor in the real shell over the real database, opened from the list page the way a user does;
// where a failure has to be forced, one task state of the application's scope is put over a scripted repository.
class TodoEditorScreenTest : public test::AppMainFixture {
 public:
  // Home (active) with "Buy groceries" related to "Call the plumber", and "Sort the mail" holding a status of
  // Work's; then the list page.
  void openListPage(int width = 1280, int height = 900) {
    window.resize(width, height);
    ASSERT_TRUE(test::waitUntil([&] { return window.contentItem()->width() == width; }));
    ASSERT_NO_FATAL_FAILURE(startOnShell({"Home", "Work"}, "en", [](RootContainer& container) {
      TodoRepository& todos = *container.todoRepository;
      const std::int64_t plumber =
          test::await(
              todos.createTodo(
                  {.title = "Call the plumber", .startedAt = today(9), .completedAt = today(10), .projectId = 1}))
              .id;
      test::await(todos.createTodo({.title = "Buy groceries",
                                    .startedAt = today(11),
                                    .completedAt = today(12),
                                    .projectId = 1,
                                    .relatedTodoIds = {plumber}}));
      const std::int64_t workStatus = test::await(todos.getTodoStatuses(2)).front().id;
      const std::int64_t mail =
          test::await(todos.createTodo(
                          {.title = "Sort the mail", .startedAt = today(13), .completedAt = today(14), .projectId = 1}))
              .id;
      // As older data may hold it: the repository refuses to write a status of another project.
      test::await(container.database->run([mail, workStatus](DbSession& db) {
        db.execute("UPDATE todos SET status_id = ? WHERE id = ?", {workStatus, mail});
      }));
    }));
    ASSERT_NO_FATAL_FAILURE(tapNamed("rail-todo"));
    ASSERT_TRUE(test::waitUntil([&] { return tileTitles().size() == 3; })) << tileTitles().join(", ").toStdString();
  }
  // Taps the task's card and waits for its editor to show the task; returns the editor's model.
  QObject* openEditor(const QString& title) {
    tap(tile(title));
    QQuickItem* screen = waitFor("todoUpdateScreen");
    if (screen == nullptr) return nullptr;
    test::waitUntil([&] { return fieldText("todoTitleField") == title; });
    return screen->property("model").value<QObject*>();
  }
  // Opens the named modal as the application's openers do.
  ModalRoute* showModal(const QString& name) {
    auto* navigator = engine->singletonInstance<Navigator*>(qmlTypeId("Vellora", 1, 0, "Navigator"));
    return navigator ? navigator->showModal(name) : nullptr;
  }
  void switchLocale(const QString& locale) {
    auto* changer = engine->singletonInstance<LocaleChanger*>(qmlTypeId("Vellora", 1, 0, "LocaleChanger"));
    ASSERT_NE(changer, nullptr);
    ASSERT_TRUE(changer->changeLocale(locale));
  }
  [[nodiscard]] QString shownText(const QString& objectName) const {
    QQuickItem* item = find(objectName);
    return item ? item->property("text").toString() : QString();
  }
  [[nodiscard]] std::int64_t idOf(const QString& title) const { return tile(title)->property("todoId").toLongLong(); }
  [[nodiscard]] TodoRepository& todos() const { return *app->started().container->todoRepository; }

  test::ScriptedTodoRepository scripted;
};

// An opened task's form shows its values from its first frame on: no frame shows the empty form of a new task
// while the values are being read.
TEST_F(TodoEditorScreenTest, AnOpenedTaskNeverShowsAnEmptyFormOnTheWay) {
  ASSERT_NO_FATAL_FAILURE(openListPage());
  for (const QString title : {"Buy groceries", "Call the plumber"}) {
    SCOPED_TRACE(title.toStdString());
    int frames = 0;
    QStringList emptyFrames;
    const QMetaObject::Connection watch = QObject::connect(&window, &QQuickWindow::afterAnimating, [&] {
      QQuickItem* body = find("todoEditorBody");
      if (body == nullptr) return;
      ++frames;
      if (body->opacity() > 0 && fieldText("todoTitleField") != title)
        emptyFrames << "frame " + QString::number(frames) + ": \"" + fieldText("todoTitleField") + "\"";
    });
    tap(tile(title));
    ASSERT_TRUE(test::waitUntil([&] {
      QQuickItem* body = find("todoEditorBody");
      return body && body->opacity() == 1 && fieldText("todoTitleField") == title;
    }));
    settle(100);
    QObject::disconnect(watch);
    EXPECT_GT(frames, 0);
    EXPECT_TRUE(emptyFrames.isEmpty()) << emptyFrames.join(", ").toStdString();
    press(Qt::Key_Escape);
    ASSERT_TRUE(test::waitUntil([&] { return find("todoUpdateScreen") == nullptr; }));
  }
}

// A save that finds the disk full says so, as the one failure the user can mend, in the screen's language.
TEST_F(TodoEditorScreenTest, ASaveOnAFullDiskSaysTheDiskIsFull) {
  ASSERT_NO_FATAL_FAILURE(openListPage());
  scripted.diskFull = true;
  app->scope().overrideWith(todoUpdateNotifier, std::make_shared<TodoUpdateNotifier>(scripted));
  ASSERT_NO_FATAL_FAILURE(switchLocale("ru"));

  ASSERT_NE(openEditor("Buy groceries"), nullptr);
  ASSERT_NO_FATAL_FAILURE(tapNamed("todoSaveButton"));
  ASSERT_TRUE(test::waitUntil([&] { return find("todoEditorError") != nullptr; }));
  EXPECT_EQ(shownText("todoEditorError"), "Диск заполнен. Освободите место и попробуйте ещё раз.");
  EXPECT_EQ(fieldText("todoTitleField"), "Buy groceries") << "the form stays for another try";
  shoot("todo-editor-disk-full-ru-desktop-light.png");
  ASSERT_NO_FATAL_FAILURE(switchLocale("en"));
  EXPECT_EQ(shownText("todoEditorError"), "The disk is full. Free up some space, then try again.");
}

// Failures read in the screen's language, and follow a switch of it while they show.
TEST_F(TodoEditorScreenTest, SaveLoadAndDeleteFailuresSpeakTheScreensLanguage) {
  ASSERT_NO_FATAL_FAILURE(openListPage());
  scripted.writeError = "Failed to update todo";
  app->scope().overrideWith(todoUpdateNotifier, std::make_shared<TodoUpdateNotifier>(scripted));
  app->scope().overrideWith(todoDeleteNotifier, std::make_shared<TodoDeleteNotifier>(scripted));
  ASSERT_NO_FATAL_FAILURE(switchLocale("ru"));

  ASSERT_NE(openEditor("Buy groceries"), nullptr);
  ASSERT_NO_FATAL_FAILURE(tapNamed("todoSaveButton"));
  ASSERT_TRUE(test::waitUntil([&] { return find("todoEditorError") != nullptr; }));
  EXPECT_EQ(shownText("todoEditorError"), "Не удалось сохранить задачу. Попробуйте ещё раз.");
  EXPECT_EQ(fieldText("todoTitleField"), "Buy groceries") << "the form stays for another try";
  shoot("todo-editor-save-failed-ru-desktop-light.png");
  ASSERT_NO_FATAL_FAILURE(switchLocale("es"));
  EXPECT_EQ(shownText("todoEditorError"), "No se ha podido guardar la tarea. Inténtalo de nuevo.");

  ASSERT_NO_FATAL_FAILURE(tapNamed("todoMenuButton"));
  QQuickItem* remove = nullptr;
  ASSERT_TRUE(test::waitUntil([&] { return (remove = findText("Eliminar tarea")) != nullptr; }));
  ASSERT_NO_FATAL_FAILURE(tap(remove));
  ASSERT_NO_FATAL_FAILURE(tapNamed("confirmDeleteButton"));
  ASSERT_TRUE(test::waitUntil([&] { return shownText("alertMessage").contains("No se ha podido eliminar"); }))
      << shownText("alertMessage").toStdString();
  ASSERT_NO_FATAL_FAILURE(switchLocale("ru"));
  EXPECT_TRUE(shownText("alertMessage").endsWith("\n\nНе удалось удалить задачу. Попробуйте ещё раз."))
      << shownText("alertMessage").toStdString();
  shoot("todo-delete-failed-ru-desktop-light.png");
  ASSERT_NO_FATAL_FAILURE(tapNamed("cancelDeleteButton"));
  press(Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return find("todoUpdateScreen") == nullptr; }));

  // A task that is not there.
  ASSERT_NE(showModal("/todos/999"), nullptr);
  ASSERT_TRUE(test::waitUntil([&] { return shownText("todoEditorError") == "Не удалось загрузить эту задачу."; }))
      << shownText("todoEditorError").toStdString();
  shoot("todo-editor-load-failed-ru-desktop-light.png");
}

// A held status that is none of the project's reads as no status.
TEST_F(TodoEditorScreenTest, AStatusOfAnotherProjectShowsNone) {
  ASSERT_NO_FATAL_FAILURE(openListPage());
  ASSERT_NE(openEditor("Sort the mail"), nullptr);
  const auto shownInSelector = [&](const QString& text) {
    return findWhere([&](QQuickItem* item) {
             return item->property("text").toString() == text && isInside(item, "todoStatusSelector");
           }) != nullptr;
  };
  ASSERT_TRUE(test::waitUntil([&] { return shownInSelector("None"); }));
  shoot("todo-editor-foreign-status-desktop-light.png");
}

// The form fills as soon as the task is read; the relations come beside it, and a failed read of them leaves the
// form usable without them until the save, which reads them again.
TEST_F(TodoEditorScreenTest, TheFormIsReadyWhileItsRelationsLoadAndAfterTheyFail) {
  ASSERT_NO_FATAL_FAILURE(openListPage());
  scripted.holdRelated = true;
  app->scope().overrideWith(relatedTodoNotifierProvider, std::make_shared<GetRelatedTodoNotifier>(scripted));
  const std::int64_t groceries = idOf("Buy groceries");

  QObject* editor = openEditor("Buy groceries");
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(scripted.relatedReads.size(), 1u);
  EXPECT_TRUE(find("todoTitleField")->isEnabled()) << "ready before the relations";
  EXPECT_FALSE(find("addRelatedTodoButton")->property("enabled").toBool()) << "the picker waits for them";
  ASSERT_NO_FATAL_FAILURE(retype("todoTitleField", "Buy bread"));
  EXPECT_EQ(fieldText("todoTitleField"), "Buy bread");
  shoot("todo-editor-relations-loading-desktop-light.png");

  scripted.relatedReads.front().fail("Failed to read relations");
  ASSERT_TRUE(test::waitUntil([&] { return find("addRelatedTodoButton")->property("enabled").toBool(); }));
  EXPECT_TRUE(tileTitles("relatedTodosSection").isEmpty());
  EXPECT_EQ(find("todoEditorError"), nullptr);
  ASSERT_NO_FATAL_FAILURE(tapNamed("todoSaveButton"));
  // The save reads the relations again before it writes, so it never replaces them with none.
  ASSERT_TRUE(test::waitUntil([&] { return scripted.relatedReads.size() == 2; }));
  scripted.relatedReads.back().answer({});
  ASSERT_TRUE(test::waitUntil([&] { return find("todoUpdateScreen") == nullptr; }))
      << editor->property("errorText").toString().toStdString();
  EXPECT_EQ(test::await(todos().getSingleTodo(groceries))->title, "Buy bread");
}

// A save is refused for a blank title or an end before the start, with the message under its field; nothing is
// written, the title's message goes once the title is edited and the end's once the times are in order.
TEST_F(TodoEditorScreenTest, BlankTitlesAndEndsBeforeTheStartAreRefused) {
  ASSERT_NO_FATAL_FAILURE(openListPage());
  ASSERT_NO_FATAL_FAILURE(tapNamed("addTodoButton"));
  QQuickItem* screen = waitFor("todoCreateScreen");
  ASSERT_NE(screen, nullptr);
  QObject* editor = screen->property("model").value<QObject*>();
  ASSERT_NO_FATAL_FAILURE(retype("todoTitleField", "   "));
  auto* start = editor->property("startedAt").value<ObservableValue*>();
  auto* end = editor->property("completedAt").value<ObservableValue*>();
  end->setValue(start->value().toDateTime().addSecs(-60));
  ASSERT_NO_FATAL_FAILURE(tapNamed("todoSaveButton"));
  ASSERT_TRUE(test::waitUntil([&] { return findText("Cannot be empty") != nullptr; }));
  EXPECT_EQ(shownText("todoEndError"), "The end cannot be before the start.");
  shoot("todo-editor-refused-desktop-light.png");
  settle();
  EXPECT_NE(find("todoCreateScreen"), nullptr);
  EXPECT_EQ(tileTitles().size(), 3) << "nothing written";

  start->setValue(end->value().toDateTime().addSecs(-3600));
  EXPECT_EQ(find("todoEndError"), nullptr);
  ASSERT_NO_FATAL_FAILURE(retype("todoTitleField", "Water the plants"));
  EXPECT_EQ(findText("Cannot be empty"), nullptr) << "the title's message goes as the title changes";
  ASSERT_NO_FATAL_FAILURE(tapNamed("todoSaveButton"));
  ASSERT_TRUE(test::waitUntil([&] { return find("todoCreateScreen") == nullptr; }));
  EXPECT_TRUE(test::waitUntil([&] { return tile("Water the plants") != nullptr; }));
}

// The notice that the task was deleted elsewhere opens with the keyboard on its OK: Enter closes it with the
// editor.
TEST_F(TodoEditorScreenTest, TheDeletedElsewhereNoticeClosesWithEnter) {
  ASSERT_NO_FATAL_FAILURE(openListPage());
  ASSERT_NE(openEditor("Call the plumber"), nullptr);
  test::await(todos().deleteTodoById(idOf("Call the plumber")));
  ASSERT_NE(waitFor("todoDeletedAlert"), nullptr);
  ASSERT_TRUE(test::waitUntil([&] { return focusIn("todoDeletedOkButton"); }));
  EXPECT_TRUE(find("todoDeletedOkButton")->findChild<QQuickItem*>("focusRing")->isVisible());
  press(Qt::Key_Return);
  EXPECT_TRUE(
      test::waitUntil([&] { return find("todoDeletedAlert") == nullptr && find("todoUpdateScreen") == nullptr; }));
}

// A task deleted elsewhere (an outside agent, through the same repository) while its editor is open: an alert
// says so, and OK closes it with the editor. The app's own deletion closes the editor without one.
TEST_F(TodoEditorScreenTest, AnEditorWhoseTaskIsDeletedElsewhereSaysSoBeforeItCloses) {
  ASSERT_NO_FATAL_FAILURE(openListPage());
  ASSERT_NE(openEditor("Call the plumber"), nullptr);
  ASSERT_NO_FATAL_FAILURE(retype("todoTitleField", "Call the electrician"));
  test::await(todos().deleteTodoById(idOf("Call the plumber")));
  ASSERT_NE(waitFor("todoDeletedAlert"), nullptr);
  EXPECT_EQ(shownText("alertMessage"), "This task was deleted elsewhere. Your unsaved changes are lost.");
  EXPECT_NE(find("todoUpdateScreen"), nullptr) << "open until the user has read it";
  shoot("todo-editor-deleted-elsewhere-desktop-light.png");
  ASSERT_NO_FATAL_FAILURE(tapNamed("todoDeletedOkButton"));
  ASSERT_TRUE(
      test::waitUntil([&] { return find("todoDeletedAlert") == nullptr && find("todoUpdateScreen") == nullptr; }));

  ASSERT_NE(openEditor("Buy groceries"), nullptr);
  ASSERT_NO_FATAL_FAILURE(tapNamed("todoMenuButton"));
  QQuickItem* remove = nullptr;
  ASSERT_TRUE(test::waitUntil([&] { return (remove = findText("Delete Todo")) != nullptr; }));
  ASSERT_NO_FATAL_FAILURE(tap(remove));
  ASSERT_NO_FATAL_FAILURE(tapNamed("confirmDeleteButton"));
  ASSERT_TRUE(test::waitUntil([&] { return find("todoUpdateScreen") == nullptr; }));
  settle();
  EXPECT_EQ(find("todoDeletedAlert"), nullptr);
}

// An agent's update_task while the task is open in the editor: the fields the user has not touched show it, and the
// user's save (Urgent switched on) keeps it. Where both changed the description, a line says so, in the screen's
// language, before the save replaces the agent's text.
TEST_F(TodoEditorScreenTest, AnAgentsChangeToTheOpenTaskShowsStaysAndIsNamedWhereTheUserChangedItToo) {
  ASSERT_NO_FATAL_FAILURE(openListPage());
  const std::int64_t id = idOf("Call the plumber");
  ASSERT_NE(openEditor("Call the plumber"), nullptr);
  test::McpAgent agent(*app->started().container);
  const json renamed = agent.callTool(
      "update_task", {{"id", id}, {"title", "Call the plumber at 8"}, {"description", "About the leak"}});
  ASSERT_FALSE(renamed.value("result", json::object()).value("isError", false)) << renamed.dump();
  ASSERT_TRUE(test::waitUntil([&] { return fieldText("todoTitleField") == "Call the plumber at 8"; }))
      << fieldText("todoTitleField").toStdString();
  EXPECT_EQ(fieldText("todoDescriptionField"), "About the leak");
  EXPECT_EQ(find("todoEditorConflict"), nullptr);

  ASSERT_NO_FATAL_FAILURE(tapNamed("todoUrgentSwitch"));
  ASSERT_NO_FATAL_FAILURE(retype("todoDescriptionField", "About the boiler"));
  agent.callTool("update_task", {{"id", id}, {"description", "About the kitchen leak"}, {"priority", "high"}});
  ASSERT_TRUE(test::waitUntil([&] { return find("todoEditorConflict") != nullptr; }));
  EXPECT_EQ(shownText("todoEditorConflict"), "Changed elsewhere meanwhile: Description. Saving keeps your version.");
  EXPECT_EQ(fieldText("todoDescriptionField"), "About the boiler");
  shoot("todo-editor-changed-elsewhere-desktop-light.png");
  setDark(true);
  shoot("todo-editor-changed-elsewhere-desktop-dark.png");
  setDark(false);
  ASSERT_NO_FATAL_FAILURE(switchLocale("ru"));
  EXPECT_EQ(shownText("todoEditorConflict"),
            "Изменено в другом месте: Описание. При сохранении останется ваш вариант.");
  ASSERT_NO_FATAL_FAILURE(switchLocale("en"));

  ASSERT_NO_FATAL_FAILURE(tapNamed("todoSaveButton"));
  ASSERT_TRUE(test::waitUntil([&] { return find("todoUpdateScreen") == nullptr; }));
  const std::optional<Todo> stored = test::await(todos().getSingleTodo(id));
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->title, "Call the plumber at 8") << "the agent's title stays";
  EXPECT_EQ(stored->description, "About the boiler") << "the user's text replaces the agent's, after the line";
  EXPECT_EQ(stored->priority, TodoPriority::high);
  EXPECT_TRUE(stored->isUrgent);
}

}  // namespace
