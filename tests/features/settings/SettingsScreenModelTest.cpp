/*
 * Checks what the settings screen logs and opens. The recording analytics and the function that
 * opens addresses write to one journal, so a test can compare both the entries and their order.
 * Toggling the theme takes two steps: the model asks for the change, and the event is logged once
 * setThemeDark reports the result.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>
#include <vector>

#include "core/utils/AppConfig.h"
#include "fakes/RecordingAnalytics.h"
#include "features/settings/presentation/SettingsScreenModel.h"

using namespace vellora;

namespace {

class SettingsScreenModelTest : public ::testing::Test {
 protected:
  // Declared first because the analytics is constructed with it and the opener below writes to it.
  std::vector<std::string> journal;
  test::RecordingAnalytics analytics{journal};
  SettingsScreenModel settings{analytics, [this](const QUrl& url) {
                                 journal.push_back("open " + url.toString().toStdString());
                                 // Tells the model that the address was opened.
                                 return true;
                               }};
};

TEST_F(SettingsScreenModelTest, ATogglesEventNamesTheThemeItPublished) {
  int requests = 0;
  QObject::connect(&settings, &SettingsScreenModel::themeToggleRequested, [&] { ++requests; });
  // Only emits the request. The model does not change the theme itself, so the test plays the
  // owner's part by calling setThemeDark.
  settings.toggleTheme();
  EXPECT_EQ(requests, 1);
  EXPECT_TRUE(journal.empty());  // nothing until the new theme is in place
  settings.setThemeDark(true);
  settings.toggleTheme();
  // The event is named after the theme reported, not after the toggle, so this second round ends
  // in light.
  settings.setThemeDark(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"log toggle_theme_to_dark", "log toggle_theme_to_light"}));
}

TEST_F(SettingsScreenModelTest, AThemeChangeWithoutAToggleLogsNothing) {
  // A change may also come from elsewhere, for example the system. With no toggle waiting for it,
  // it must not be logged as one.
  settings.setThemeDark(true);
  settings.setThemeDark(false);
  EXPECT_TRUE(journal.empty());
}

TEST_F(SettingsScreenModelTest, EachLinkLogsItsEventThenOpensItsAddress) {
  const std::string site = AppConfig::siteUrl().toStdString();
  struct Case {
    const char* row;
    const char* locale;
    std::vector<std::string> expected;
  };
  // Expected entries are in the order of the journal, with the event before the address. English
  // has its own path segment, Russian has none, and the privacy policy opens without an event. An
  // unknown row neither logs nor opens anything.
  const std::vector<Case> cases = {
      {"support", "en", {"log open_support", "open " + site + "/en/support"}},
      {"support", "ru", {"log open_support", "open " + site + "/support"}},
      // Brazilian Portuguese opens the Portuguese pages.
      {"support", "pt_BR", {"log open_support", "open " + site + "/pt/support"}},
      {"privacyPolicy", "kk", {"open " + site + "/kk/privacy"}},
      {"web",
       "en",
       {"log open_web_platform",
        "open " + SettingsLinks::address(SettingsLinks::Link::web, "en").toString().toStdString()}},
      {"apple",
       "en",
       {"log open_apple_platform",
        "open " + SettingsLinks::address(SettingsLinks::Link::apple, "en").toString().toStdString()}},
      {"macos",
       "en",
       {"log open_macos_platform",
        "open " + SettingsLinks::address(SettingsLinks::Link::apple, "en").toString().toStdString()}},
      {"telegram",
       "en",
       {"log open_telegram",
        "open " + SettingsLinks::address(SettingsLinks::Link::telegram, "en").toString().toStdString()}},
      {"developers",
       "en",
       {"log open_developers",
        "open " + SettingsLinks::address(SettingsLinks::Link::developers, "en").toString().toStdString()}},
      {"unknown", "en", {}},
  };
  for (const Case& c : cases) {
    journal.clear();
    settings.openLanguageSelection();
    // Drops whatever the language selection recorded, so the comparison sees the link's entries
    // alone.
    journal.clear();
    settings.openLink(c.row, c.locale);
    EXPECT_EQ(journal, c.expected) << c.row << " " << c.locale;
  }
}

TEST_F(SettingsScreenModelTest, EveryPlatformAndSocialAddressIsAWebAddress) {
  for (auto link : {SettingsLinks::Link::web, SettingsLinks::Link::apple, SettingsLinks::Link::macos,
                    SettingsLinks::Link::telegram, SettingsLinks::Link::developers}) {
    const QUrl url = SettingsLinks::address(link, "en");
    // An address left out would be an empty QUrl, which is not valid and fails here as well.
    EXPECT_TRUE(url.isValid() && url.scheme() == "https") << url.toString().toStdString();
  }
}

TEST_F(SettingsScreenModelTest, TheVersionLineTakesTheApplicationsVersion) {
  QCoreApplication::setApplicationVersion("2.4.17");
  // Built after the version is set, since the fixture's own model was constructed before it. No
  // link is opened here, so the opener may be null.
  SettingsScreenModel fresh(analytics, nullptr);
  EXPECT_EQ(fresh.version(), "2.4.17");
  // The build number is the part after the last dot: 2.4.17 gives 17.
  EXPECT_EQ(fresh.buildNumber(), "17");
}

}  // namespace
