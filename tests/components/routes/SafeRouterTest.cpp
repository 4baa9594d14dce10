#include <gtest/gtest.h>

#include "components/routes/AppRouter.h"

using namespace vellora;

namespace {

std::string failureOf(const SafeRouter& router, const std::optional<QString>& name) {
  try {
    (void)router.find(name);
  } catch (const RouteNotFoundError& error) {
    return error.what();
  }
  return {};
}

TEST(SafeRouterTest, TheAppRouterHoldsSixScreensInOrder) {
  QStringList paths;
  for (const auto& route : AppRouter::routes()) paths.append(route->path());
  EXPECT_EQ(paths, (QStringList{"/", "/onboarding", "/settings", "/graph", "/project-selection", "/chat"}));
  EXPECT_EQ(appRouter().router().routes().size(), 6u);
  EXPECT_EQ(&appRouter().router(), &appRouter().router());
}

TEST(SafeRouterTest, GeneratedRoutesAreNamedAfterTheirPathAndBuildTheirScreen) {
  struct Case {
    const char* name;
    const char* screen;
  };
  const Case cases[] = {
      {"/", "NestedScreen"},
      {"/onboarding", "OnboardingScreen"},
      {"/settings", "SettingsScreen"},
      {"/graph", "GraphScreen"},
      {"/project-selection", "ProjectSelectionScreen"},
      {"/chat", "AiChatScreen"},
  };
  for (const Case& c : cases) {
    const PageRoute route = appRouter().router().onGenerateRoute({QString(c.name), QVariant(7)});
    EXPECT_EQ(route.name, c.name);
    EXPECT_EQ(route.arguments, QVariant(7));
    // A screen that is not in the module yet shows a placeholder naming it.
    const RoutePage expected = AppRouter::screen(c.screen);
    EXPECT_EQ(route.page.component, expected.component) << c.name;
    if (expected.component.fileName() == "RoutePlaceholderPage.qml") {
      EXPECT_EQ(route.page.properties.value("pageName").toString(), c.screen);
    }
  }
}

TEST(SafeRouterTest, TheChatPageIsTheChatItsArgumentsName) {
  const PageRoute route =
      appRouter().router().onGenerateRoute({RouteNames::chat, QVariantMap{{"chatId", 12}, {"title", "Trip"}}});
  EXPECT_EQ(route.page.properties.value("chatId").toInt(), 12);
  EXPECT_EQ(route.page.properties.value("chatTitle").toString(), "Trip");
  EXPECT_TRUE(route.page.properties.value("standalone").toBool());
}

TEST(SafeRouterTest, UnknownOrMissingNamesFailWithTheRoutersMessage) {
  const SafeRouter& router = appRouter().router();
  EXPECT_EQ(failureOf(router, std::nullopt), "Route name is null");
  EXPECT_EQ(failureOf(router, RouteNames::todoCreate), "Route not found: /todos/create");
  EXPECT_EQ(failureOf(router, RouteNames::todoDetail(42)), "Route not found: /todos/42");
  EXPECT_EQ(failureOf(router, QString("/graph/")), "Route not found: /graph/");
  EXPECT_THROW((void)router.onGenerateRoute({QString("/nowhere"), {}}), RouteNotFoundError);
}

TEST(SafeRouterTest, ModalNamesOpenTheirScreenWithThePathsIdAndTheArguments) {
  using Kind = ModalPresentation::Kind;
  struct Case {
    QString name;
    const char* screen;
    Kind kind;
    QVariantMap properties;
  };
  const Case cases[] = {
      {RouteNames::todoCreate, "TodoCreateScreenImpl", Kind::selfPresenting, {}},
      {RouteNames::todoDetail(42), "TodoUpdateScreenImpl", Kind::selfPresenting, {{"todoId", 42}}},
      {RouteNames::todoDelete(42), "DeleteTodoModal", Kind::alert, {{"todoId", 42}}},
      {RouteNames::todoDeleted(42), "TodoDeletedAlert", Kind::alert, {{"todoId", 42}}},
      {RouteNames::goalDetail(7), "GoalScreen", Kind::dialogOrPage, {{"goalId", 7}}},
      {RouteNames::goalRename(7), "GoalRenameModal", Kind::appModal, {{"goalId", 7}}},
      {"/todos/filters", "TodoFilterModal", Kind::appModal, {}},
      {"/todos/picker", "TodoPickerModal", Kind::draggableSheet, {}},
      {"/projects/create", "CreateProjectModal", Kind::selfPresenting, {}},
      {"/settings/statuses", "StatusesSettingsScreen", Kind::dialogOrPage, {}},
      {"/settings/statuses/edit", "UpdateStatusModal", Kind::sized, {}},
      {"/settings/language", "LanguagePicker", Kind::sized, {}},
      {"/notifications/permission", "AlertRequestNotification", Kind::alert, {}},
      {"/statistics", "StatisticsScreen", Kind::pageFromLeft, {}},
      {"/graph/settings", "GraphSettingsScreen", Kind::sized, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    QVariantMap arguments{{"extra", "x"}};
    const ModalPage modal = appRouter().router().modal(c.name, arguments);
    EXPECT_EQ(modal.name, c.name);
    EXPECT_EQ(modal.page.component, AppRouter::screen(c.screen).component);
    EXPECT_EQ(modal.presentation.kind, c.kind);
    QVariantMap expected = AppRouter::screen(c.screen).properties;
    expected.insert(c.properties);
    expected.insert("extra", "x");
    EXPECT_EQ(modal.page.properties, expected);
  }
  const ModalPage status = appRouter().router().modal("/settings/statuses/add");
  EXPECT_EQ(status.presentation.dialogSize, QSizeF(480, 0));
  EXPECT_EQ(status.presentation.dialogRadius, 24);
}

TEST(SafeRouterTest, OnlyTheDecimalIdOfAKnownTaskRouteNamesAModal) {
  for (const char* name :
       {"/todos/", "/todos/x", "/todos/04", "/todos/+4", "/todos/4/edit", "/todos", "/graph", "/todos/4/delete/now"}) {
    SCOPED_TRACE(name);
    try {
      (void)appRouter().router().modal(name);
      ADD_FAILURE() << "opened";
    } catch (const RouteNotFoundError& error) {
      EXPECT_EQ(error.what(), "Route not found: " + std::string(name));
    }
  }
}

TEST(SafeRouterTest, ALaterRouteWithTheSamePathReplacesTheEarlierOne) {
  SafeRouter router;
  const auto page = [](const char* url) { return [url](const QVariant&) { return RoutePage{QUrl(url), {}}; }; };
  router.registerAll({std::make_shared<SafeRoute>("/a", page("qrc:/first.qml")),
                      std::make_shared<SafeRoute>("/a", page("qrc:/second.qml"))});
  EXPECT_EQ(router.routes().size(), 1u);
  EXPECT_EQ(router.find(QString("/a")).build({}).component, QUrl("qrc:/second.qml"));
}

TEST(SafeRouterTest, FullPathsResolveAgainstTheRoot) {
  EXPECT_EQ(RouteNode("/graph").fullPath(), "/graph");
  EXPECT_EQ(RouteNode("graph").fullPath(), "/graph");
  EXPECT_EQ(RouteNode("/").fullPath(), "/");
  EXPECT_EQ(RouteNames::todoDetail(42), "/todos/42");
  EXPECT_EQ(RouteNames::todoDetail(0), "/todos/0");
}

}  // namespace
