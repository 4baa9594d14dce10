#include <gtest/gtest.h>

#include "PluginRegistry.h"
#include "RunnerRules.h"
#include "TestHelpers.h"
#include "core/utils/Futures.h"
#include "plugins/NativePlugins.h"
#include "plugins/PluginReply.h"

using namespace vellora;
using namespace vellora::runner;

namespace {

QString error(QFuture<QVariant> future) { return QString::fromStdString(test::errorOf(future)); }

TEST(RunnerRulesTest, WindowRectangleIsScaledByDpiAndTruncated) {
  struct Case {
    double dpi;
    QRect expected;
  };
  const Case cases[] = {
      {96, {10, 10, 1280, 720}},   {120, {12, 12, 1600, 900}},   // 12.5 -> 12
      {144, {15, 15, 1920, 1080}}, {168, {17, 17, 2240, 1260}},  // 17.5 -> 17
      {72, {7, 7, 960, 540}},                                    // 7.5 -> 7
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scaledWindowRect(kWindowOrigin, kWindowSize, c.dpi), c.expected) << "dpi " << c.dpi;
  }
}

TEST(RunnerRulesTest, AWindowBiggerThanTheScreensFreeAreaShrinksAndMovesIntoIt) {
  struct Case {
    const char* name;
    QRect window;
    QRect available;
    int margin;
    QRect expected;
  };
  const Case cases[] = {
      {"fits: unchanged", {10, 10, 1280, 720}, {0, 0, 1600, 900}, 10, {10, 10, 1280, 720}},
      {"no screen known: unchanged", {20, 20, 2560, 1440}, {}, 20, {20, 20, 2560, 1440}},
      // Twice the size (a font DPI of 192) on a 1600 x 900 screen: the margin on every side.
      {"too big both ways", {20, 20, 2560, 1440}, {0, 0, 1600, 900}, 20, {20, 20, 1560, 860}},
      {"too wide only", {20, 20, 2560, 720}, {0, 0, 1600, 900}, 20, {20, 20, 1560, 720}},
      {"under a top panel", {20, 20, 2560, 1440}, {0, 54, 1600, 846}, 20, {20, 74, 1560, 806}},
      {"on a second screen to the right", {1620, 20, 1280, 720}, {1600, 0, 1024, 768}, 20, {1620, 20, 984, 720}},
      {"fits but starts past the far edge", {900, 20, 800, 600}, {0, 0, 1600, 900}, 20, {780, 20, 800, 600}},
      {"an area smaller than the margins", {20, 20, 1280, 720}, {0, 0, 30, 30}, 20, {0, 0, 30, 30}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fittedWindowRect(c.window, c.available, c.margin), c.expected) << c.name;
  }
}

TEST(RunnerRulesTest, ArgumentsAfterTheProgramKeepTheirOrderAndBadOnesBecomeEmpty) {
  const char* argv[] = {"daybrook", "first", "\xff\xfe", "", "zw\xc3\xb6lf", "\xe2\x82", "last"};
  const auto arguments = moduleArguments(7, argv);
  const std::vector<std::string> expected{"first", "", "", "zw\xc3\xb6lf", "", "last"};
  EXPECT_EQ(arguments, expected);
  EXPECT_TRUE(moduleArguments(1, argv).empty());
  EXPECT_TRUE(moduleArguments(0, nullptr).empty());
}

TEST(RunnerRulesTest, LongArgumentsAreCutAtTheLimitWithoutSplittingACharacter) {
  const std::string ascii(kMaxArgumentLength + 10, 'a');
  EXPECT_EQ(convertArgument(ascii.c_str()), std::string(kMaxArgumentLength, 'a'));

  // U+1F600 is two UTF-16 units: the pair that would straddle the limit is dropped whole.
  std::string emoji = std::string(kMaxArgumentLength - 1, 'b') + "\xf0\x9f\x98\x80";
  EXPECT_EQ(convertArgument(emoji.c_str()), std::string(kMaxArgumentLength - 1, 'b'));
  emoji = std::string(kMaxArgumentLength - 2, 'b') + "\xf0\x9f\x98\x80";
  EXPECT_EQ(convertArgument(emoji.c_str()), emoji);
}

TEST(RunnerRulesTest, TitleBarFollowsThePortalColorScheme) {
  EXPECT_EQ(darkTitleBarFor(1u), true);
  EXPECT_EQ(darkTitleBarFor(0u), false);
  EXPECT_EQ(darkTitleBarFor(2u), false);
  EXPECT_EQ(darkTitleBarFor(std::nullopt), std::nullopt);
}

TEST(RunnerRulesTest, TheWindowOpensOnADisplayThatAnswersWithItsPluginOrSaysWhyNot) {
  struct Case {
    const char* name;
    DisplayEnvironment environment;
    const char* platform;
    const char* error;
  };
  // Displays named, answering, plugins installed: {platform, DISPLAY, WAYLAND_DISPLAY, X11 answers, Wayland answers,
  // xcb installed, wayland installed}.
  const Case cases[] = {
      {"a named platform is Qt's", {"offscreen", "", "", false, false, false, false}, "", ""},
      {"X11", {"", ":0", "", true, false, true, false}, "xcb", ""},
      {"Wayland alone", {"", "", "wayland-0", false, true, true, true}, "wayland", ""},
      {"both: X11 first", {"", ":0", "wayland-0", true, true, true, true}, "xcb", ""},
      {"X11 gone: Wayland", {"", ":9", "wayland-0", false, true, true, true}, "wayland", ""},
      {"no display",
       {"", "", "", false, false, true, true},
       "",
       "no display (set DISPLAY or WAYLAND_DISPLAY, or QT_QPA_PLATFORM=offscreen)"},
      {"Wayland without its plugin",
       {"", "", "wayland-0", false, true, true, false},
       "",
       "the Wayland display wayland-0 needs Qt's Wayland platform plugin (package qt6-wayland)"},
      {"neither answers",
       {"", ":9", "wayland-9", false, false, true, true},
       "",
       "the X11 display :9 does not answer; the Wayland display wayland-9 does not answer"},
      {"X11 without its plugin",
       {"", ":0", "", true, false, false, true},
       "",
       "the X11 display :0 needs Qt's xcb platform plugin, which is not installed"},
  };
  for (const Case& c : cases) {
    const PlatformChoice choice = choosePlatform(c.environment);
    EXPECT_EQ(choice.platform, c.platform) << c.name;
    EXPECT_EQ(choice.error, c.error) << c.name;
  }
}

// Remembers the method it was asked for; "boom" throws instead of failing its future.
class EchoPlugin final : public PlatformPlugin {
 public:
  explicit EchoPlugin(QString tag) : tag_(std::move(tag)) {}
  QFuture<QVariant> handle(const QString& method, const QVariantMap&) override {
    if (method == "boom") throw PlatformChannelError("boom from " + tag_.toStdString());
    return immediateFuture([&] { return QVariant(tag_ + ":" + method); });
  }

 private:
  QString tag_;
};

TEST(RunnerRulesTest, PluginsAreRegisteredInTheirFixedOrder) {
  PluginRegistry registry;
  QStringList made;
  registerPlugins(registry, [&](const QString& name) {
    made.append(name);
    return std::make_unique<EchoPlugin>(name);
  });
  const QStringList expected{"secure_storage", "timezone",       "permissions",
                             "audio_recorder", "sqlite_library", "url_launcher"};
  EXPECT_EQ(made, expected);
  EXPECT_EQ(registry.registeredNames(), expected);
  EXPECT_EQ(test::await(registry.invoke("timezone", "getLocalTimezone", {})).toString(), "timezone:getLocalTimezone");
}

TEST(RunnerRulesTest, TheChannelReportsUnknownPluginsAndThrowingPlugins) {
  PluginRegistry registry;
  registry.registerPlugin("echo", std::make_unique<EchoPlugin>("first"));
  registry.registerPlugin("echo", std::make_unique<EchoPlugin>("second"));
  EXPECT_EQ(registry.registeredNames(), QStringList{"echo"});
  EXPECT_EQ(test::await(registry.invoke("echo", "ping", {})).toString(), "second:ping");
  EXPECT_EQ(error(registry.invoke("missing", "ping", {})), "No plugin is registered as \"missing\"");
  EXPECT_EQ(error(registry.invoke("echo", "boom", {})), "boom from second");
}

}  // namespace
