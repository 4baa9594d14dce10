/*
 * Drives the running shell to show that a task id wider than 32 bits survives the trip from a view
 * to the editor and back to the database. Start-up moves the database's id counter and creates one
 * task; the loop then finds that task on four pages, opens it by a tap and closes the editor
 * again. The last part moves the same task on the board by keyboard and reads the result from the
 * repository. The steps share one window and one task, so each relies on the state the step before
 * it left.
 */
#include <gtest/gtest.h>

#include <QQuickItem>

#include "AppMainFixture.h"
#include "TestHelpers.h"
#include "core/database/AppDatabase.h"
#include "features/todo/data/TodoRepository.h"

using namespace vellora;

namespace {

// Ids count up from the largest one ever given, so a long-used database (or one an importer filled) holds ids
// past 2^31, which a 32-bit number in a view's signal would cut.
constexpr std::int64_t kLastIdBefore = 3'000'000'000;

class TaskIdScreenTest : public test::AppMainFixture {};

// The item of a view that shows the task `id`.
struct View {
  const char* page;
  const char* itemName;
};

TEST_F(TaskIdScreenTest, ATaskWithAnIdPastTwoToThe31OpensFromEveryView) {
  window.resize(1280, 800);
  ASSERT_TRUE(test::waitUntil([&] { return window.contentItem()->width() == 1280; }));
  std::int64_t id = 0;
  ASSERT_NO_FATAL_FAILURE(startOnShell({"Home"}, "en", [&id](RootContainer& container) {
    test::await(container.database->transaction([](DbSession& db) {
      db.execute("DELETE FROM sqlite_sequence WHERE name = 'todos'");
      db.execute("INSERT INTO sqlite_sequence (name, seq) VALUES ('todos', ?)", {kLastIdBefore});
      return 0;
    }));
    const QDateTime today(QDate::currentDate(), QTime(9, 0), Qt::LocalTime);
    id = test::await(container.todoRepository->createTodo({.title = "Renew the passport",
                                                           .startedAt = today,
                                                           .completedAt = today.addSecs(3600),
                                                           .statusId = 1,
                                                           .projectId = 1}))
             .id;
  }));
  // Without this check a counter that ignored the seeding would give a small id, and the rest
  // would pass without testing anything.
  ASSERT_GT(id, kLastIdBefore);

  const View views[] = {
      {"home", "todoTile"}, {"todo", "todoTile"}, {"kanban", "kanbanCard"}, {"timeline", "timelineBar-"}};
  for (const View& view : views) {
    SCOPED_TRACE(view.page);
    ASSERT_NO_FATAL_FAILURE(openShellPage(view.page));
    QQuickItem* item = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
      item = findWhere([&](QQuickItem* candidate) {
        return candidate->objectName() == view.itemName
                   ? candidate->property("todoId").toLongLong() == id
                   : candidate->objectName() == view.itemName + QString::number(id);
      });
      return item != nullptr;
    }));
    ASSERT_NO_FATAL_FAILURE(tap(item));
    ASSERT_TRUE(test::waitUntil([&] { return fieldText("todoTitleField") == "Renew the passport"; }));
    press(Qt::Key_Escape);
    // The editor must be gone before the next page opens, or the next title check could be met by
    // the form left from this one.
    ASSERT_TRUE(test::waitUntil([&] { return find("todoTitleField") == nullptr; }));
  }

  // The board's keyboard move carries the id too: Control+Right takes the card to the next column.
  ASSERT_NO_FATAL_FAILURE(openShellPage("kanban"));
  QQuickItem* card = nullptr;
  ASSERT_TRUE(test::waitUntil([&] {
    card = findWhere([&](QQuickItem* item) {
      return item->objectName() == "kanbanCard" && item->property("todoId").toLongLong() == id;
    });
    return card != nullptr;
  }));
  // Key presses go to the item with active focus, so the card has to take it before the arrow is
  // sent.
  card->forceActiveFocus();
  press(Qt::Key_Right, Qt::ControlModifier);
  const auto statusOf = [&] {
    // Read from the repository rather than from the card, so the wait ends on a stored change and
    // not on a move that is only drawn.
    return test::await(app->started().container->todoRepository->getSingleTodo(id))->statusId.value_or(0);
  };
  EXPECT_TRUE(test::waitUntil([&] { return statusOf() != 1; }));
}

}  // namespace
