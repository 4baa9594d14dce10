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

TEST(SafeRouterTest, TheAppRouterHoldsFiveScreensInOrder) {
  QStringList paths;
  for (const auto& route : AppRouter::routes()) paths.append(route->path());
  EXPECT_EQ(paths, (QStringList{"/", "/onboarding", "/settings", "/graph", "/project-selection"}));
  EXPECT_EQ(appRouter().router().routes().size(), 5u);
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

TEST(SafeRouterTest, UnknownOrMissingNamesFailWithTheRoutersMessage) {
  const SafeRouter& router = appRouter().router();
  EXPECT_EQ(failureOf(router, std::nullopt), "Route name is null");
  EXPECT_EQ(failureOf(router, RouteNames::todoCreate), "Route not found: /todos/create");
  EXPECT_EQ(failureOf(router, RouteNames::todoDetail(42)), "Route not found: /todos/42");
  EXPECT_EQ(failureOf(router, QString("/graph/")), "Route not found: /graph/");
  EXPECT_THROW((void)router.onGenerateRoute({QString("/nowhere"), {}}), RouteNotFoundError);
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
