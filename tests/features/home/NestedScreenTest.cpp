#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

#include "AppMainFixture.h"
#include "TestHelpers.h"
#include "features/todo/data/TodoRepository.h"
#include "features/todo/notifiers/TodoProviders.h"

using namespace vellora;

namespace {

// The home shell in the real module, over the real database, at the window widths a user resizes through.
class NestedScreenTest : public test::AppMainFixture {
 public:
  // How many items named `objectName` exist in the window, shown or not.
  [[nodiscard]] int existing(const QString& objectName) const {
    std::function<int(QQuickItem*)> count = [&](QQuickItem* item) {
      int found = item->objectName() == objectName ? 1 : 0;
      for (QQuickItem* child : item->childItems()) found += count(child);
      return found;
    };
    return count(window.contentItem());
  }
  void resizeTo(int width) {
    window.resize(width, 720);
    ASSERT_TRUE(test::waitUntil([&] { return window.contentItem()->width() == width; }));
    settle();
  }
  [[nodiscard]] double listScroll() const {
    QQuickItem* list = find("todoListSliver");
    return list ? list->property("contentY").toDouble() : -1;
  }
};

// Only the chrome of the layout in use is made; crossing the breakpoint makes the other one and drops this one,
// while the page shown (and how far its list is scrolled) stays.
TEST_F(NestedScreenTest, OnlyTheLayoutInUseIsBuiltAndAResizeAcrossTheBreakpointKeepsThePage) {
  ASSERT_NO_FATAL_FAILURE(resizeTo(1280));
  ASSERT_NO_FATAL_FAILURE(startOnShell({"Home"}, "en", [](RootContainer& container) {
    for (int i = 1; i <= 40; ++i) {
      const QDateTime start = QDateTime::currentDateTime();
      test::await(container.todoRepository->createTodo({.title = QString("Task %1").arg(i),
                                                        .startedAt = start,
                                                        .completedAt = start.addSecs(3600),
                                                        .projectId = 1}));
    }
  }));
  ASSERT_NE(waitFor("rail"), nullptr);
  EXPECT_EQ(existing("rail"), 1);
  EXPECT_EQ(existing("pillBar"), 0) << "the mobile chrome is not made on a wide window";

  ASSERT_NO_FATAL_FAILURE(tapNamed("rail-todo"));
  QQuickItem* page = waitFor("todoScreen");
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(test::waitUntil([&] { return !tileTitles().isEmpty(); }));
  QQuickItem* list = find("todoListSliver");
  ASSERT_NE(list, nullptr);
  list->setProperty("contentY", 600);
  settle();
  const double scrolled = listScroll();
  ASSERT_GT(scrolled, 0);
  shoot("shell-desktop-list.png");

  ASSERT_NO_FATAL_FAILURE(resizeTo(420));
  ASSERT_TRUE(test::waitUntil([&] { return existing("pillBar") == 1; }));
  EXPECT_EQ(existing("rail"), 0) << "the desktop chrome goes";
  EXPECT_EQ(find("todoScreen"), page) << "the same page, not a new one";
  EXPECT_EQ(listScroll(), scrolled);
  QQuickItem* pill = find("pill-todo");
  ASSERT_NE(pill, nullptr);
  EXPECT_TRUE(pill->property("selected").toBool());
  EXPECT_GE(sceneRect(pill).left(), 0);
  EXPECT_LE(sceneRect(pill).right(), 420);
  shoot("shell-mobile-list.png");

  ASSERT_NO_FATAL_FAILURE(resizeTo(1280));
  ASSERT_TRUE(test::waitUntil([&] { return existing("rail") == 1; }));
  EXPECT_EQ(existing("pillBar"), 0);
  EXPECT_EQ(find("todoScreen"), page);
  EXPECT_EQ(listScroll(), scrolled);
  QQuickItem* railButton = find("rail-todo");
  ASSERT_NE(railButton, nullptr);
  EXPECT_TRUE(railButton->property("selected").toBool());
  EXPECT_GE(sceneRect(page).left(), sceneRect(find("rail")).right()) << "the page sits right of the rail again";
}

// The pill of the page the user is on shows whole in the narrow bar, clear of the fades at its ends: when the
// bar appears on a window narrowed on any page, and as the window narrows further.
TEST_F(NestedScreenTest, TheNarrowBarShowsThePillOfThePageTheUserIsOn) {
  ASSERT_NO_FATAL_FAILURE(resizeTo(1280));
  ASSERT_NO_FATAL_FAILURE(startOnShell());
  for (const QString pageId : {"settings", "timeline", "chat", "todo"}) {
    SCOPED_TRACE(pageId.toStdString());
    ASSERT_NO_FATAL_FAILURE(resizeTo(1280));
    ASSERT_NO_FATAL_FAILURE(tapNamed("rail-" + pageId));
    for (const int narrow : {420, 360}) {
      ASSERT_NO_FATAL_FAILURE(resizeTo(narrow));
      QQuickItem* pill = waitFor("pill-" + pageId);
      ASSERT_NE(pill, nullptr);
      ASSERT_TRUE(pill->property("selected").toBool());
      QQuickItem* row = pill->parentItem();
      while (row != nullptr && !row->inherits("QQuickFlickable")) row = row->parentItem();
      ASSERT_NE(row, nullptr);
      const QRectF shown = sceneRect(row);
      const QRectF at = sceneRect(pill);
      const QQuickItem* fadeStart = find("pillFadeStart");
      const QQuickItem* fadeEnd = find("pillFadeEnd");
      EXPECT_GE(at.left(), shown.left() + (fadeStart ? fadeStart->width() : 0) - 0.5) << narrow;
      EXPECT_LE(at.right(), shown.right() - (fadeEnd ? fadeEnd->width() : 0) + 0.5) << narrow;
    }
  }
  shoot("shell-mobile-current-pill.png");
}

// A user who switched the calendar off starts on the task list, and the calendar page, which the default views
// would put first, is never made for the moment before the stored views are read.
TEST_F(NestedScreenTest, APageTheStoredViewsLeaveOutIsNeverMadeAtStartUp) {
  ASSERT_NO_FATAL_FAILURE(resizeTo(1280));
  ASSERT_NO_FATAL_FAILURE(startOnShell({"Home"}, "en", {}, R"("active_todo_views": "list,kanban")"));
  ASSERT_NE(waitFor("todoScreen"), nullptr);
  settle();
  EXPECT_EQ(existing("homeScreen"), 0);
  EXPECT_FALSE(app->scope().isBuilt(todoFromDayNotifierProvider)) << "no calendar page has asked for its range";
  EXPECT_EQ(existing("rail-home"), 0);
  ASSERT_NE(find("rail-kanban"), nullptr);
}

// A page that is left keeps what it built for a while, so that coming back soon is instant; then it gives it
// back, and it is built again when shown. The chats page is no exception: a reply under way lives apart from it.
TEST_F(NestedScreenTest, APageLeftGivesBackWhatItBuiltAfterAWhileAndIsBuiltAgainWhenShown) {
  ASSERT_NO_FATAL_FAILURE(resizeTo(1280));
  ASSERT_NO_FATAL_FAILURE(startOnShell({"Home"}, "en", {}, R"("active_todo_views": "list,kanban,chat")"));
  ASSERT_NE(waitFor("todoScreen"), nullptr);
  QObject* shell = find("homeShell")->property("model").value<QObject*>();
  ASSERT_NE(shell, nullptr);
  shell->setProperty("leftPageKeptMs", 1500);

  ASSERT_NO_FATAL_FAILURE(openShellPage("kanban"));
  ASSERT_NE(waitFor("todoKanbanScreen"), nullptr);
  ASSERT_NO_FATAL_FAILURE(openShellPage("todo"));
  ASSERT_NE(waitFor("todoScreen"), nullptr);
  EXPECT_EQ(existing("todoKanbanScreen"), 1) << "released at once: coming back would build it again";
  EXPECT_TRUE(test::waitUntil([&] { return existing("todoKanbanScreen") == 0; }))
      << "the kanban page kept what it built after it was left";

  ASSERT_NO_FATAL_FAILURE(openShellPage("chat"));
  ASSERT_NE(waitFor("aiChatsScreen"), nullptr);
  ASSERT_NO_FATAL_FAILURE(openShellPage("kanban"));
  ASSERT_NE(waitFor("todoKanbanScreen"), nullptr) << "the kanban page was not built again";
  EXPECT_EQ(existing("todoScreen"), 1) << "the list page left just now is kept";
  EXPECT_TRUE(test::waitUntil([&] { return existing("todoScreen") == 0; }))
      << "the list page kept what it built after it was left";
  EXPECT_TRUE(test::waitUntil([&] { return existing("aiChatsScreen") == 0; }))
      << "the chats page kept what it built after it was left";
}

}  // namespace
