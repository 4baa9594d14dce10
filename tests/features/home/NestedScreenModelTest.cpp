#include <gtest/gtest.h>

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <string>
#include <vector>

#include "TestHelpers.h"
#include "fakes/FakeLocaleStorage.h"
#include "fakes/RecordingAnalytics.h"
#include "features/home/presentation/NestedScreenModel.h"
#include "features/views/data/ViewService.h"
#include "features/views/notifiers/TodoViewNotifier.h"

using namespace vellora;

namespace {

QStringList ids(const std::vector<NestedPageItem>& pages) {
  QStringList out;
  for (const NestedPageItem& page : pages) out << page.id;
  return out;
}

QStringList split(const char* text) { return QString::fromLatin1(text).split(',', Qt::SkipEmptyParts); }

const char* const kAllViews = "calendar,list,kanban,graph,goals,timeline,chat";

class NestedScreenModelTest : public ::testing::Test {
 protected:
  std::vector<std::string> journal;
  test::RecordingAnalytics analytics{journal};
  NestedScreenModel shell{analytics};

  // Shows the page with `id`, then forgets the switch's event.
  void show(const QString& id) {
    const QStringList visible = ids(NestedScreenModel::visiblePages(shell.enabledViews()));
    shell.onIndexChanged(static_cast<int>(visible.indexOf(id)));
    journal.clear();
  }
  // Lets the deferred switch of a views change run.
  static void settle() { QCoreApplication::processEvents(); }
};

TEST_F(NestedScreenModelTest, VisiblePagesFollowTheEnabledViewsInTheShellsOwnOrder) {
  struct Case {
    const char* enabled;
    const char* pages;
  };
  const Case cases[] = {
      {kAllViews, "home,todo,kanban,graph,goals,timeline,chat,settings"},
      {"", "settings"},
      {"list,chat", "todo,chat,settings"},
      // The stored order of the set does not reorder the pages.
      {"chat,calendar", "home,chat,settings"},
      {"timeline,unknown,goals", "goals,timeline,settings"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ids(NestedScreenModel::visiblePages(split(c.enabled))), split(c.pages)) << c.enabled;
  }
}

TEST_F(NestedScreenModelTest, PagesCarryLabelIconAndScreen) {
  shell.setEnabledViews(split("kanban"));
  const QVariantList pages = shell.pages();
  ASSERT_EQ(pages.size(), 2);
  const QVariantMap kanban = pages[0].toMap();
  EXPECT_EQ(kanban["label"], "Kanban");
  EXPECT_EQ(kanban["icon"], "view_kanban_outlined");
  EXPECT_EQ(kanban["screen"], "TodoKanbanScreen");
  // The module's own screen, built without properties.
  EXPECT_EQ(kanban["source"].toUrl(), QUrl("qrc:/Vellora/TodoKanbanScreen.qml"));
  EXPECT_TRUE(kanban["properties"].toMap().isEmpty());
  EXPECT_EQ(pages[1].toMap()["view"], "");
}

TEST_F(NestedScreenModelTest, AViewsChangeKeepsTheShownPageOrMovesToSettings) {
  struct Case {
    const char* name;
    const char* before;
    const char* shown;
    const char* after;
    const char* expectedPage;
    int expectedIndex;
  };
  const Case cases[] = {
      {"disabling the shown page", kAllViews, "kanban", "calendar,list,graph,goals,timeline,chat", "settings", 6},
      {"disabling a page before it", kAllViews, "graph", "list,kanban,graph,goals,timeline,chat", "graph", 2},
      {"enabling a page while on settings", "list", "settings", "calendar,list", "settings", 2},
      {"disabling every view", kAllViews, "timeline", "", "settings", 0},
      {"enabling a page after the shown one", "calendar", "home", "calendar,goals", "home", 0},
  };
  for (const Case& c : cases) {
    NestedScreenModel model(analytics);
    model.setEnabledViews(split(c.before));
    model.onIndexChanged(static_cast<int>(ids(NestedScreenModel::visiblePages(split(c.before))).indexOf(c.shown)));
    journal.clear();

    model.setEnabledViews(split(c.after));
    settle();

    EXPECT_EQ(model.currentIndex(), c.expectedIndex) << c.name;
    EXPECT_EQ(model.currentPageId(), c.expectedPage) << c.name;
    // A move logs its switch; staying put logs nothing.
    const bool moved = ids(NestedScreenModel::visiblePages(split(c.before))).indexOf(c.shown) != c.expectedIndex;
    EXPECT_EQ(journal, moved ? std::vector<std::string>{std::string("log nested_step_") + c.expectedPage}
                             : std::vector<std::string>{})
        << c.name;
  }
}

TEST_F(NestedScreenModelTest, TheMoveAfterAViewsChangeWaitsForTheNextTurnOfTheEventLoop) {
  show("kanban");
  shell.setEnabledViews(split("calendar,list"));
  EXPECT_EQ(shell.currentIndex(), 2);  // still the old position for the frame that shows the new list
  settle();
  EXPECT_EQ(shell.currentPageId(), "settings");
}

TEST_F(NestedScreenModelTest, OnlyTheLatestOfSeveralQuickChangesMovesTheShell) {
  show("kanban");
  shell.setEnabledViews(split("calendar,list,graph"));  // kanban gone: settings, at 3
  shell.setEnabledViews(split("list,graph"));           // then settings at 2, where the shell already is
  settle();
  EXPECT_EQ(shell.currentPageId(), "settings");
  EXPECT_TRUE(journal.empty());  // the first move never ran
}

TEST_F(NestedScreenModelTest, ATapBeforeTheDeferredMoveWins) {
  show("kanban");
  shell.setEnabledViews(split("calendar,list"));
  shell.onIndexChanged(1);
  settle();
  EXPECT_EQ(shell.currentPageId(), "todo");
}

TEST_F(NestedScreenModelTest, EverySwitchIsLoggedAlsoToThePageAlreadyShown) {
  QSignalSpy indexChanges(&shell, &NestedScreenModel::currentIndexChanged);
  shell.onIndexChanged(3);
  shell.onIndexChanged(3);
  shell.onIndexChanged(7);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"log nested_step_graph", "log nested_step_graph", "log nested_step_settings"}));
  EXPECT_EQ(indexChanges.count(), 2);
}

// The page left behind is tidied once the user stops switching: once for a burst of switches, never for a tap on
// the page already shown.
TEST_F(NestedScreenModelTest, ABurstOfSwitchesIsTidiedOnceAfterTheUserStops) {
  int tidied = 0;
  shell.setTidyAfterSwitch([&] { ++tidied; });
  shell.onIndexChanged(0);
  QTest::qWait(NestedScreenModel::kTidyAfterSwitchMs * 2);
  EXPECT_EQ(tidied, 0) << "tidied after a tap on the page already shown";

  for (const int index : {1, 2, 3, 2}) {
    shell.onIndexChanged(index);
    QTest::qWait(NestedScreenModel::kTidyAfterSwitchMs / 5);
  }
  EXPECT_EQ(tidied, 0) << "tidied while the user was still switching";
  ASSERT_TRUE(test::waitUntil([&] { return tidied > 0; }));
  QTest::qWait(NestedScreenModel::kTidyAfterSwitchMs * 2);
  EXPECT_EQ(tidied, 1);
}

// Left alone, the tidying collects the garbage of the engine the shell lives in: an object nothing refers to any
// more is gone soon after a switch, without waiting for the engine's own heap to fill.
TEST(NestedScreenModelTidyTest, ASwitchCollectsTheEnginesGarbage) {
  std::vector<std::string> journal;
  test::RecordingAnalytics analytics{journal};
  QQmlEngine engine;
  NestedScreenModel shell{analytics};
  QQmlEngine::setContextForObject(&shell, engine.rootContext());
  QPointer<QObject> garbage = new QObject;
  (void)engine.newQObject(garbage.data());  // the engine owns it now, and nothing refers to it
  QTest::qWait(NestedScreenModel::kTidyAfterSwitchMs * 2);
  ASSERT_FALSE(garbage.isNull()) << "collected without a switch: the test shows nothing";

  shell.onIndexChanged(1);
  EXPECT_TRUE(test::waitUntil([&] { return garbage.isNull(); })) << "the engine's garbage stayed after a switch";
}

TEST_F(NestedScreenModelTest, TheChatPageHidesTheVoiceButtonAndNarrowsThePillRowsInset) {
  show("chat");
  EXPECT_FALSE(shell.showsVoiceButton());
  EXPECT_EQ(shell.pillRowRightInset(), 4);
  show("timeline");
  EXPECT_TRUE(shell.showsVoiceButton());
  EXPECT_EQ(shell.pillRowRightInset(), 48);
  // Out of range (between a views change and the deferred move) the button shows.
  shell.onIndexChanged(42);
  EXPECT_TRUE(shell.showsVoiceButton());
}

TEST_F(NestedScreenModelTest, TheLayoutSwitchesToTheRailFrom900LogicalPixels) {
  QSignalSpy changes(&shell, &NestedScreenModel::windowWidthChanged);
  const std::pair<double, bool> cases[] = {{0, false}, {420, false}, {899.5, false}, {900, true}, {1280, true}};
  for (const auto& [width, desktop] : cases) {
    shell.setWindowWidth(width);
    EXPECT_EQ(shell.desktop(), desktop) << width;
  }
  EXPECT_EQ(changes.count(), 4);  // 0 was the width already
}

// A user who switched the calendar off starts on the first page left (the list), not on settings: the stored set's
// first reading is not a change of the user's, whether it arrives after the shell opened or before.
TEST_F(NestedScreenModelTest, TheStoredViewsFirstReadingKeepsTheShellOnItsFirstPage) {
  auto storage = std::make_shared<test::FakeLocaleStorage>();
  storage->values["active_todo_views"] = QString("list,kanban");
  TodoViewNotifier views(std::make_shared<ViewService>(storage));
  shell.followViewsSource(&views);
  settle();
  settle();
  EXPECT_EQ(shell.enabledViews(), split("list,kanban"));
  EXPECT_EQ(shell.currentIndex(), 0);
  EXPECT_TRUE(journal.empty()) << "no switch";

  NestedScreenModel later(analytics);
  later.followViewsSource(&views);
  settle();
  EXPECT_EQ(later.currentIndex(), 0);

  // After that, the shown page going away moves the shell to settings.
  test::await(views.removeView(TodoView::list));
  settle();
  EXPECT_EQ(shell.currentIndex(), 1) << "settings, after kanban";
}

TEST_F(NestedScreenModelTest, AllViewsAreEnabledUntilTheViewsStateSaysOtherwise) {
  EXPECT_EQ(shell.enabledViews(), split(kAllViews));
  EXPECT_EQ(shell.pages().size(), 8);
}

}  // namespace
