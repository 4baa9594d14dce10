#include <gtest/gtest.h>

#include <QAccessible>
#include <QQuickItem>
#include <QWheelEvent>

#include "AppMainFixture.h"
#include "McpAgent.h"
#include "TestHelpers.h"
#include "core/di/RootContainer.h"
#include "features/localizations/data/AppLocalizationsDelegate.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "features/localizations/presentation/LanguageViewModel.h"
#include "features/project/data/ProjectRepositoryImpl.h"

using namespace vellora;

namespace {

// A new user's road through the real shell, started the way the runner starts the module, driven by taps and
// keys on the window.
class FirstRunTest : public test::AppMainFixture {
 public:
  [[nodiscard]] QString activeProjectTitle() {
    QQuickItem* tile = waitFor("activeProjectTile");
    return tile != nullptr ? tile->property("title").toString() : QString();
  }
  void openSettings() {
    // Taps wait until the page the shell replaced has gone.
    ASSERT_TRUE(test::waitUntil([&] { return find("projectSelectionScreen") == nullptr; }));
    ASSERT_NO_FATAL_FAILURE(tapNamed("rail-settings"));
    ASSERT_NE(waitFor("settingsScreen"), nullptr);
  }
  // Turns the mouse wheel over the item, by `notches` (negative: towards the end); `sideways` turns it across.
  void wheel(QQuickItem* item, int notches, bool sideways = false) {
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    const QPoint delta = sideways ? QPoint(120 * notches, 0) : QPoint(0, 120 * notches);
    QWheelEvent event(centre, window.mapToGlobal(centre), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&window, &event);
    settle(400);
  }
  // The visible icon-only buttons (no label) whose accessible name is empty.
  [[nodiscard]] QStringList namelessIconButtons() const {
    QStringList nameless;
    (void)findWhere([&](QQuickItem* item) {
      const bool button = QString::fromLatin1(item->metaObject()->className()).startsWith("AppButton_QMLTYPE") ||
                          QString::fromLatin1(item->metaObject()->className()).startsWith("NavigationItem_QMLTYPE");
      if (button && item->property("text").toString().isEmpty()) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
        if (accessible == nullptr || accessible->text(QAccessible::Name).isEmpty())
          nameless.append(item->property("icon").toString());
      }
      return false;
    });
    return nameless;
  }
};

TEST_F(FirstRunTest, OnboardingThenANewProjectOpensTheHomeShell) {
  ASSERT_NO_FATAL_FAILURE(startOn("{}"));
  ASSERT_EQ(currentRoute(), "/onboarding");
  for (int step = 0; step < 4; ++step) {
    ASSERT_NO_FATAL_FAILURE(tapNamed("mainButton"));
    settle(450);
  }
  ASSERT_TRUE(test::waitUntil([&] { return find("projectSelectionScreen") != nullptr; }));
  shoot("first-run-project-selection.png");

  ASSERT_NO_FATAL_FAILURE(tapNamed("createProjectButton"));
  ASSERT_NE(waitFor("projectNameField"), nullptr);
  type("Garden");
  shoot("first-run-create-project.png");
  ASSERT_NO_FATAL_FAILURE(tapNamed("createProjectSubmit"));

  ASSERT_TRUE(test::waitUntil([&] { return currentRoute() == "/" && find("homeShell") != nullptr; }))
      << currentRoute().toStdString();
  EXPECT_TRUE(test::waitUntil([&] { return find("projectSelectionScreen") == nullptr; }));
  settle();
  shoot("first-run-home-shell.png");
  ASSERT_NO_FATAL_FAILURE(openSettings());
  EXPECT_EQ(activeProjectTitle(), "Garden");
}

// A project an agent makes while the chooser is open is listed at once, and can be chosen.
TEST_F(FirstRunTest, TheChooserListsAProjectAnAgentMakesWhileItIsOpen) {
  ASSERT_NO_FATAL_FAILURE(startOnShell({"Home", "Work"}));
  ASSERT_NO_FATAL_FAILURE(openSettings());
  ASSERT_NO_FATAL_FAILURE(tapNamed("activeProjectTile"));
  ASSERT_NE(waitFor("projectSelectionScreen"), nullptr);
  ASSERT_TRUE(test::waitUntil([&] { return findText("Work") != nullptr; }));
  test::McpAgent agent(*app->started().container);
  agent.callTool("create_project", {{"name", "Garden"}});
  QQuickItem* garden = nullptr;
  ASSERT_TRUE(test::waitUntil([&] { return (garden = findText("Garden")) != nullptr; }));
  EXPECT_TRUE(find("projectCount")->property("text").toString().startsWith("3 "));
  settle();
  shoot("project-selection-agent-project.png");
  ASSERT_NO_FATAL_FAILURE(tap(garden));
  ASSERT_TRUE(test::waitUntil([&] { return currentRoute() == "/" && find("homeShell") != nullptr; }));
  ASSERT_NO_FATAL_FAILURE(openSettings());
  EXPECT_TRUE(test::waitUntil([&] { return activeProjectTitle() == "Garden"; })) << activeProjectTitle().toStdString();
}

TEST_F(FirstRunTest, TheSettingsProjectRowChoosesAnotherProject) {
  ASSERT_NO_FATAL_FAILURE(startOnShell({"Home", "Work"}));

  ASSERT_NO_FATAL_FAILURE(openSettings());
  ASSERT_TRUE(test::waitUntil([&] { return activeProjectTitle() == "Home"; })) << activeProjectTitle().toStdString();
  ASSERT_NO_FATAL_FAILURE(tapNamed("activeProjectTile"));
  ASSERT_NE(waitFor("projectSelectionScreen"), nullptr);
  QQuickItem* work = nullptr;
  ASSERT_TRUE(test::waitUntil([&] { return (work = findText("Work")) != nullptr; }));
  ASSERT_NO_FATAL_FAILURE(tap(work));

  ASSERT_TRUE(test::waitUntil([&] { return currentRoute() == "/" && find("homeShell") != nullptr; }))
      << currentRoute().toStdString();
  ASSERT_NO_FATAL_FAILURE(openSettings());
  EXPECT_TRUE(test::waitUntil([&] { return activeProjectTitle() == "Work"; })) << activeProjectTitle().toStdString();
}

TEST_F(FirstRunTest, TheLanguageRowSwitchesToEachLocale) {
  ASSERT_NO_FATAL_FAILURE(startOnShell({"Home"}, ""));
  LocaleChanger& locales = *LocaleChanger::of(engine.get());
  ASSERT_EQ(locales.localeText(), "pt_BR");  // a first start, before any choice

  ASSERT_NO_FATAL_FAILURE(openSettings());
  ASSERT_NO_FATAL_FAILURE(tapNamed("languageRow"));
  ASSERT_NE(waitFor("languagePicker"), nullptr);
  settle();
  shoot("first-run-language-picker.png");

  const QStringList names = LanguageViewModel().names();
  const QList<AppLocale>& codes = LanguageViewModel::locales();
  ASSERT_EQ(codes.size(), 7);
  // From the last row up, so that every row is reached from another one.
  for (int i = codes.size() - 1; i >= 0; --i) {
    QQuickItem* row = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (row = findText(names[i])) != nullptr; })) << names[i].toStdString();
    ASSERT_NO_FATAL_FAILURE(tap(row));
    ASSERT_TRUE(test::waitUntil([&] { return locales.locale() == codes[i]; }))
        << codes[i].toString().toStdString() << " is not applied: " << locales.localeText().toStdString();
    // The open picker speaks the language just chosen.
    EXPECT_TRUE(test::waitUntil([&] {
      return find("languageTitleBar")->property("title").toString() == lookupAppLocalizations(codes[i])->language();
    })) << codes[i].toString().toStdString();
  }
  press(Qt::Key_Escape);
  EXPECT_TRUE(test::waitUntil([&] { return find("languagePicker") == nullptr; }));
}

TEST_F(FirstRunTest, TheViewsSwitchesFollowEveryToggle) {
  ASSERT_NO_FATAL_FAILURE(startOnShell());
  ASSERT_NO_FATAL_FAILURE(openSettings());
  ASSERT_NO_FATAL_FAILURE(tapNamed("viewsRow"));
  QQuickItem* kanban = waitFor("viewSwitch_kanban");
  ASSERT_NE(kanban, nullptr);

  for (const bool expected : {false, true, false}) {
    ASSERT_NO_FATAL_FAILURE(tap(kanban));
    EXPECT_TRUE(test::waitUntil([&] { return kanban->property("value").toBool() == expected; })) << expected;
    EXPECT_TRUE(test::waitUntil([&] { return (find("rail-kanban") != nullptr) == expected; })) << expected;
  }
}

TEST_F(FirstRunTest, ASheetThatDoesNotFitScrollsUnderItsPinnedBar) {
  window.resize(420, 500);
  ASSERT_TRUE(test::waitUntil([&] { return window.contentItem()->width() == 420; }));
  ASSERT_NO_FATAL_FAILURE(startOnShell());
  // Settings is the last pill, beyond the bar's end on a narrow window: the bar scrolls to it.
  ASSERT_NE(waitFor("pillBar"), nullptr);
  wheel(find("pillBar"), -10, true);
  ASSERT_NO_FATAL_FAILURE(tapNamed("pill-settings"));
  QQuickItem* settings = waitFor("settingsScreen");
  ASSERT_NE(settings, nullptr);
  ASSERT_NO_FATAL_FAILURE(tapNamed("viewsRow"));
  QQuickItem* scroller = waitFor("modalScroller");
  ASSERT_NE(scroller, nullptr);
  settle();
  shoot("views-sheet-420x500-light.png");
  ASSERT_GT(scroller->property("contentHeight").toDouble(), scroller->height());
  QQuickItem* chat = find("viewSwitch_chat");
  ASSERT_NE(chat, nullptr);
  const QPointF barBefore = find("viewsTitleBar")->mapToScene(QPointF(0, 0));

  wheel(scroller, -10);
  EXPECT_GT(scroller->property("contentY").toDouble(), 0);
  // The last row is inside the sheet and takes the tap; the bar stayed where it was.
  const QPointF chatCentre = chat->mapToScene(QPointF(chat->width() / 2, chat->height() / 2));
  EXPECT_LT(chatCentre.y(), 500);
  EXPECT_EQ(find("viewsTitleBar")->mapToScene(QPointF(0, 0)), barBefore);
  ASSERT_NO_FATAL_FAILURE(tap(chat));
  EXPECT_TRUE(test::waitUntil([&] { return !chat->property("value").toBool(); }));
  shoot("views-sheet-420x500-scrolled.png");

  // A sheet that fits is as high as its content and does not scroll.
  press(Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return find("modalScroller") == nullptr; }));
  ASSERT_NO_FATAL_FAILURE(tapNamed("themeRow"));
  settle();
  shoot("settings-420x500-dark.png");
  ASSERT_NO_FATAL_FAILURE(tapNamed("languageRow"));
  scroller = waitFor("modalScroller");
  ASSERT_NE(scroller, nullptr);
  settle();
  EXPECT_FALSE(scroller->property("interactive").toBool());
  shoot("language-sheet-420x500-dark.png");
}

TEST_F(FirstRunTest, FormsTakeTheKeyboard) {
  ASSERT_NO_FATAL_FAILURE(startOn(R"({"onboarding_completed": true, "locale": "en"})"));
  ASSERT_NO_FATAL_FAILURE(tapNamed("createProjectButton"));
  QQuickItem* field = waitFor("projectNameField");
  ASSERT_NE(field, nullptr);
  settle();
  EXPECT_EQ(namelessIconButtons(), QStringList());

  // Enter on an empty name shows the error and keeps the focus in the field.
  press(Qt::Key_Return);
  ASSERT_TRUE(test::waitUntil([&] { return !field->property("errorText").toString().isEmpty(); }));
  type("A long project name that is much wider than the field itself");
  auto* input = field->property("inputItem").value<QQuickItem*>();
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->property("text").toString(), "A long project name that is much wider than the field itself");
  // The cursor at the end of the text is inside the visible part of the field.
  auto* viewport = input->parentItem()->parentItem();
  const QRectF cursor = input->property("cursorRectangle").toRectF();
  const QPointF cursorInField = input->mapToItem(viewport, cursor.topLeft());
  EXPECT_GE(cursorInField.x(), 0);
  EXPECT_LE(cursorInField.x() + cursor.width(), viewport->width());
  shoot("create-project-long-name.png");

  // Tab reaches the form's buttons with a visible focus, and back.
  press(Qt::Key_Tab);
  QQuickItem* focused = window.activeFocusItem();
  ASSERT_NE(focused, nullptr);
  EXPECT_TRUE(QString::fromLatin1(focused->metaObject()->className()).startsWith("AppButton_QMLTYPE"))
      << focused->metaObject()->className();
  QQuickItem* ring = nullptr;
  for (QQuickItem* child : focused->childItems())
    if (child->objectName() == "focusRing") ring = child;
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->isVisible());
  press(Qt::Key_Backtab);
  EXPECT_EQ(window.activeFocusItem(), input);

  press(Qt::Key_Return);
  EXPECT_TRUE(test::waitUntil([&] { return currentRoute() == "/" && find("homeShell") != nullptr; }))
      << currentRoute().toStdString();
  // Created with Enter, the project leaves no complaint of the focus handling in the log.
  EXPECT_FALSE(log.join('\n').contains("activeFocusOnTab")) << log.join('\n').toStdString();
}

// Enter on the form's own button creates the project; the button, busy while it saves, keeps the focus it holds
// instead of complaining in the log that it cannot give up Tab.
TEST_F(FirstRunTest, EnterOnTheCreateButtonCreatesTheProjectWithACleanLog) {
  ASSERT_NO_FATAL_FAILURE(startOn(R"({"onboarding_completed": true, "locale": "en"})"));
  ASSERT_NO_FATAL_FAILURE(tapNamed("createProjectButton"));
  ASSERT_NE(waitFor("projectNameField"), nullptr);
  settle();
  type("Garden");
  for (int i = 0; i < 4 && window.activeFocusItem()->objectName() != "createProjectSubmit"; ++i) press(Qt::Key_Tab);
  ASSERT_EQ(window.activeFocusItem()->objectName(), "createProjectSubmit");
  press(Qt::Key_Return);
  EXPECT_TRUE(test::waitUntil([&] { return currentRoute() == "/" && find("homeShell") != nullptr; }))
      << currentRoute().toStdString();
  EXPECT_FALSE(log.join('\n').contains("activeFocusOnTab")) << log.join('\n').toStdString();
}

TEST_F(FirstRunTest, EscapeClosesEveryDialogAndIconButtonsHaveNames) {
  ASSERT_NO_FATAL_FAILURE(startOnShell());
  EXPECT_EQ(namelessIconButtons(), QStringList());
  ASSERT_NO_FATAL_FAILURE(openSettings());
  for (const char* row : {"statusesTile", "viewsRow", "languageRow"}) {
    ASSERT_NO_FATAL_FAILURE(tapNamed(row));
    ASSERT_NE(waitFor("modalPanel"), nullptr) << row;
    settle();
    EXPECT_EQ(namelessIconButtons(), QStringList()) << row;
    if (std::string(row) == "statusesTile") {
      shoot("statuses-dialog.png");
      ASSERT_NO_FATAL_FAILURE(tapNamed("addStatusButton"));
      ASSERT_NE(waitFor("statusNameField"), nullptr);
      settle();
      EXPECT_EQ(namelessIconButtons(), QStringList());
      shoot("status-form-dialog.png");
      press(Qt::Key_Escape);
      ASSERT_TRUE(test::waitUntil([&] { return find("statusNameField") == nullptr; }));
    }
    press(Qt::Key_Escape);
    EXPECT_TRUE(test::waitUntil([&] { return find("modalPanel") == nullptr; })) << row << " stays open";
  }
}

}  // namespace
