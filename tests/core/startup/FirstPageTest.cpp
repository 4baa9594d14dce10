/*
 * Follows the start-up choice from stored facts to a route: chooseFirstPage turns a platform and
 * its facts into a page, initialRoute turns that page into a path, and the path must be found in
 * the app's real route table. The name of the app-opened event and the list of locales that
 * RootView offers are checked on their own.
 */
#include <gtest/gtest.h>

#include "components/routes/AppRouter.h"
#include "core/startup/FirstPage.h"
#include "core/startup/RootView.h"

using namespace vellora;

namespace {

TEST(FirstPageTest, ChoosesThePageFromTheOnboardingFlagAndTheStoredProject) {
  struct Case {
    const char* name;
    PlatformType platform;
    StartupFacts facts;
    FirstPage page;
    const char* route;
  };
  // Facts are the onboarding flag, then the stored project id. On Windows an unset flag wins over
  // a project, so {false, 5} still gives onboarding; on the web the flag is false in both rows and
  // the project alone decides.
  const Case cases[] = {
      {"first run", PlatformType::windows, {false, std::nullopt}, FirstPage::onboarding, "/onboarding"},
      {"project stored, onboarding not done", PlatformType::windows, {false, 5}, FirstPage::onboarding, "/onboarding"},
      {"onboarding done, no project",
       PlatformType::windows,
       {true, std::nullopt},
       FirstPage::projectSelection,
       "/project-selection"},
      {"onboarding done, project stored", PlatformType::windows, {true, 5}, FirstPage::home, "/"},
      {"project id 0 is a stored project", PlatformType::windows, {true, 0}, FirstPage::home, "/"},
      {"web skips onboarding",
       PlatformType::web,
       {false, std::nullopt},
       FirstPage::projectSelection,
       "/project-selection"},
      {"web with project", PlatformType::web, {false, 9}, FirstPage::home, "/"},
  };
  for (const Case& c : cases) {
    const FirstPage page = chooseFirstPage(c.platform, c.facts);
    EXPECT_EQ(page, c.page) << c.name;
    EXPECT_EQ(initialRoute(page), c.route) << c.name;
    // Every initial route is in the route table.
    EXPECT_NO_THROW((void)appRouter().router().find(initialRoute(page))) << c.name;
  }
  EXPECT_EQ(appOpenedEvent(PlatformType::web), "web_app_opened");
  EXPECT_EQ(appOpenedEvent(PlatformType::windows), "mobile_app_opened");
}

TEST(FirstPageTest, MainAppOffersTheSevenLocalesInOrderWithBrazilianPortugueseAsFallback) {
  // The lists are compared element by element, so a changed order fails just as a missing locale
  // does.
  EXPECT_EQ(RootView::supportedLocales(), (QStringList{"pt_BR", "en", "es", "kk", "pt", "ru", "ru_CAT"}));
}

}  // namespace
