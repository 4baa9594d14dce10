#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include "TestHelpers.h"
#include "components/routes/AppRouter.h"
#include "components/routes/Navigator.h"
#include "core/theme/ThemeProvider.h"
#include "core/theme/ThemeRepository.h"
#include "core/theme/ThemeScope.h"
#include "fakes/ThemeTestSupport.h"
#include "features/localizations/notifiers/LocaleChanger.h"

using namespace vellora;

namespace {

// The navigation stack in a window, opened on `initialRoute`, with the theme and texts that its screens draw
// with.
class AppNavigationStackTest : public ::testing::Test {
 protected:
  void open(const QString& initialRoute) {
    // Calling into the library keeps it linked, and with it the QML module it holds.
    ASSERT_EQ(appRouter().router().routes().size(), 6u);
    engine.addImportPath("qrc:/");
    ThemeProvider::attach(engine, theme);
    locales.attachTo(engine);
    QQmlComponent component(&engine, QUrl("qrc:/Vellora/AppNavigationStack.qml"));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    stack.reset(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{"initialRouteName", initialRoute}, {"width", 400}, {"height", 300}})));
    ASSERT_NE(stack, nullptr) << component.errorString().toStdString();
    stack->setParentItem(window.contentItem());
    window.resize(400, 300);
    window.show();
  }
  [[nodiscard]] Navigator* navigator() {
    return engine.singletonInstance<Navigator*>(qmlTypeId("Vellora", 1, 0, "Navigator"));
  }
  [[nodiscard]] int depth() const { return stack->property("depth").toInt(); }
  [[nodiscard]] QString current() const { return stack->property("currentRouteName").toString(); }
  [[nodiscard]] QString currentPageName() const {
    auto* item = stack->property("currentItem").value<QQuickItem*>();
    return item == nullptr ? QString() : item->property("pageName").toString();
  }

  test::MemoryStorage storage;
  ThemeScope theme{std::make_shared<ThemeRepository>(std::make_shared<test::MemoryStorage>(),
                                                     std::make_shared<test::FakeBrightnessSource>())};
  LocaleChanger locales{storage};
  QQuickWindow window;
  QQmlEngine engine;
  std::unique_ptr<QQuickItem> stack;
};

TEST_F(AppNavigationStackTest, OpensOnItsInitialRouteAndPushesNamedRoutes) {
  ASSERT_NO_FATAL_FAILURE(open("/graph"));
  EXPECT_EQ(depth(), 1);
  EXPECT_EQ(current(), "/graph");
  auto* page = stack->property("currentItem").value<QQuickItem*>();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->objectName() == "graphScreen" || page->findChild<QQuickItem*>("graphScreen") != nullptr)
      << page->objectName().toStdString();

  EXPECT_TRUE(navigator()->push("/settings"));
  EXPECT_EQ(depth(), 2);
  EXPECT_EQ(current(), "/settings");

  EXPECT_TRUE(navigator()->replaceAll("/project-selection"));
  ASSERT_TRUE(test::waitUntil([&] { return depth() == 1; }));
  EXPECT_EQ(current(), "/project-selection");
  EXPECT_EQ(stack->property("routeNames").toStringList(), QStringList{"/project-selection"});
}

TEST_F(AppNavigationStackTest, AnUnknownNameIsReportedAndPushesNothing) {
  ASSERT_NO_FATAL_FAILURE(open("/"));
  QSignalSpy failures(navigator(), &Navigator::routeFailed);
  // A modal's name is no page.
  EXPECT_FALSE(navigator()->push("/todos/create"));
  ASSERT_EQ(failures.count(), 1);
  EXPECT_EQ(failures.at(0).at(0).toString(), "Route not found: /todos/create");
  EXPECT_EQ(depth(), 1);
  EXPECT_EQ(current(), "/");
}

TEST_F(AppNavigationStackTest, ScreensNavigateThroughTheNavigatorOfTheirEngine) {
  ASSERT_NO_FATAL_FAILURE(open("/onboarding"));
  Navigator* navigator = this->navigator();
  ASSERT_NE(navigator, nullptr);
  EXPECT_EQ(navigator->stack(), stack.get());
  EXPECT_EQ(navigator->currentRouteName(), "/onboarding");

  EXPECT_TRUE(navigator->replaceAll("/project-selection", {}, Navigator::Fade));
  auto* page = stack->property("currentItem").value<QQuickItem*>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(depth(), 1);
  EXPECT_EQ(navigator->currentRouteName(), "/project-selection");
  // It comes in at once and fades in.
  EXPECT_LT(page->opacity(), 1.0);
  EXPECT_TRUE(test::waitUntil([&] { return page->opacity() == 1.0; }));

  navigator->push("/settings");
  EXPECT_EQ(depth(), 2);
  navigator->pop();
  EXPECT_TRUE(test::waitUntil([&] { return depth() == 1; }));
  navigator->pop();  // the last page stays
  EXPECT_EQ(depth(), 1);
  EXPECT_EQ(navigator->currentRouteName(), "/project-selection");

  stack.reset();
  EXPECT_EQ(navigator->stack(), nullptr);
}

}  // namespace
