/*
 * Turns the stored start-up facts and the platform into the first page, its route and the opened
 * event, by pure functions without state.
 */
#include "core/startup/FirstPage.h"

namespace vellora {

FirstPage chooseFirstPage(PlatformType platform, const StartupFacts& facts) {
  if (platform != PlatformType::web && !facts.onboardingCompleted) return FirstPage::onboarding;
  // Only the presence of an id counts, so a stored 0 also opens home.
  return facts.activeProjectId ? FirstPage::home : FirstPage::projectSelection;
}

QString initialRoute(FirstPage page) {
  switch (page) {
    case FirstPage::onboarding:
      return QStringLiteral("/onboarding");
    case FirstPage::home:
      return QStringLiteral("/");
    case FirstPage::projectSelection:
      return QStringLiteral("/project-selection");
  }
  // Reached only for a value outside the enumerators.
  return QStringLiteral("/");
}

QString appOpenedEvent(PlatformType platform) {
  return platform == PlatformType::web ? QStringLiteral("web_app_opened") : QStringLiteral("mobile_app_opened");
}

}  // namespace vellora
