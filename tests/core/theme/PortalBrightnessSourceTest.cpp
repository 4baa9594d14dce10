#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include "TestHelpers.h"
#include "core/theme/PortalBrightnessSource.h"
#include "core/theme/ThemeScope.h"
#include "fakes/FakeDesktopPortal.h"
#include "fakes/ThemeTestSupport.h"

using namespace vellora;
using vellora::test::FakeDesktopPortal;

namespace {

TEST(PortalBrightnessSourceTest, OnlyPreferDarkIsDark) {
  const struct {
    std::optional<unsigned> colorScheme;
    Brightness expected;
  } cases[] = {{std::nullopt, Brightness::light},
               {0u, Brightness::light},
               {1u, Brightness::dark},
               {2u, Brightness::light},
               {7u, Brightness::light}};
  for (const auto& c : cases) EXPECT_EQ(PortalBrightnessSource::fromColorScheme(c.colorScheme), c.expected);
}

// The theme's start over the real portal reader, with a portal that answers only when the test lets it.
class ThemeStartTest : public test::DesktopPortalTest {
 protected:
  std::shared_ptr<test::MemoryStorage> storage = std::make_shared<test::MemoryStorage>();
};

// Start-up with a portal that never answers costs what it costs without one: the theme scope is made, with its
// first theme, before anything has been answered and without running an event loop inside (a nested loop would
// have delivered the event posted before).
TEST_F(ThemeStartTest, TheThemeIsThereBeforeThePortalAnswersAndFollowsTheAnswerUnlessAChoiceIsStored) {
  const struct {
    const char* name;
    bool portalThere;
    std::optional<uint> answer;  // none: the portal never answers
    std::optional<bool> storedDark;
    std::shared_ptr<const AppTheme> afterwards;
  } cases[] = {
      {"no portal", false, std::nullopt, std::nullopt, lightTheme()},
      {"a portal that never answers", true, std::nullopt, std::nullopt, lightTheme()},
      {"a portal that never answers, dark stored", true, std::nullopt, true, darkTheme()},
      {"a late answer: dark", true, 1u, std::nullopt, darkTheme()},
      {"a late answer: light", true, 2u, std::nullopt, lightTheme()},
      {"a late dark answer, light stored", true, 1u, false, lightTheme()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    portal.unpublish();
    portal.holdReplies = true;
    if (c.portalThere) {
      ASSERT_TRUE(portal.publish());
    }
    storage->bools.clear();
    if (c.storedDark) storage->bools[ThemeRepository::kIsDarkModeKey] = *c.storedDark;
    QDBusConnection reader = connect("reader");

    bool eventLoopRan = false;
    QMetaObject::invokeMethod(
        qApp, [&] { eventLoopRan = true; }, Qt::QueuedConnection);
    auto desktop = std::make_shared<PortalBrightnessSource>(reader);
    ThemeScope scope(std::make_shared<ThemeRepository>(storage, desktop));
    EXPECT_FALSE(eventLoopRan);
    EXPECT_EQ(scope.theme(), lightTheme());
    EXPECT_FALSE(desktop->hasAnswered());

    ASSERT_TRUE(test::waitUntil([&] { return eventLoopRan; }));
    if (c.portalThere) {
      // The question reached the portal while the theme was already in place.
      ASSERT_TRUE(test::waitUntil([&] { return portal.heldCalls() == 1; }));
      if (c.answer) {
        portal.colorScheme = *c.answer;
        portal.release();
        ASSERT_TRUE(test::waitUntil([&] { return desktop->hasAnswered(); }));
      }
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(scope.theme(), c.afterwards);

    portal.release();  // nothing is left waiting for the next case
    QDBusConnection::disconnectFromBus("reader");
  }
}

}  // namespace
