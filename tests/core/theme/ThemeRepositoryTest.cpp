#include <gtest/gtest.h>

#include <QSignalSpy>

#include "TestHelpers.h"
#include "core/theme/ThemeRepository.h"
#include "core/theme/ThemeScope.h"
#include "fakes/ThemeTestSupport.h"

using namespace vellora;
using vellora::test::FakeBrightnessSource;
using vellora::test::MemoryStorage;

namespace {

const QString kKey = "isDarkMode";

class ThemeRepositoryTest : public ::testing::Test {
 protected:
  std::shared_ptr<MemoryStorage> storage = std::make_shared<MemoryStorage>();
  std::shared_ptr<FakeBrightnessSource> desktop = std::make_shared<FakeBrightnessSource>();
  std::shared_ptr<ThemeRepository> repository = std::make_shared<ThemeRepository>(storage, desktop);

  void store(std::optional<bool> isDark) {
    if (isDark)
      storage->bools[kKey] = *isDark;
    else
      storage->bools.erase(kKey);
  }
  Brightness current() const { return test::await(repository->getCurrentBrightness()); }
  std::shared_ptr<const AppTheme> toggle() { return test::await(repository->toggleTheme()); }
};

TEST_F(ThemeRepositoryTest, StoredChoiceWinsOverTheDesktop) {
  const struct {
    std::optional<bool> stored;
    Brightness desktop;
    Brightness expected;
  } cases[] = {{std::nullopt, Brightness::light, Brightness::light}, {std::nullopt, Brightness::dark, Brightness::dark},
               {true, Brightness::light, Brightness::dark},          {true, Brightness::dark, Brightness::dark},
               {false, Brightness::dark, Brightness::light},         {false, Brightness::light, Brightness::light}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "stored " << (c.stored ? int(*c.stored) : -1) << " desktop " << int(c.desktop));
    store(c.stored);
    desktop->set(c.desktop);
    EXPECT_EQ(current(), c.expected);
    EXPECT_EQ(test::await(repository->getCurrentTheme()), themeFor(c.expected));
    // The first frame always follows the desktop.
    EXPECT_EQ(repository->initialTheme(), themeFor(c.desktop));
    EXPECT_EQ(repository->getSystemBrightness(), c.desktop);
  }
}

TEST_F(ThemeRepositoryTest, ToggleDecidesOnTheStoredChoiceOrTheDesktopsPresentSetting) {
  desktop->set(Brightness::dark);
  EXPECT_EQ(toggle(), lightTheme());
  EXPECT_EQ(storage->bools.at(kKey), false);
  EXPECT_EQ(toggle(), darkTheme());
  EXPECT_EQ(storage->bools.at(kKey), true);
  // Once a choice is stored the desktop no longer matters.
  desktop->set(Brightness::light);
  EXPECT_EQ(toggle(), lightTheme());
  EXPECT_EQ(storage->bools.at(kKey), false);
}

TEST_F(ThemeRepositoryTest, AValueOfAnotherTypeCountsAsNoChoiceAndTheToggleRepairsIt) {
  storage->strings[kKey] = "yes";
  desktop->set(Brightness::dark);
  EXPECT_EQ(current(), Brightness::dark);
  EXPECT_EQ(toggle(), lightTheme());
  EXPECT_EQ(storage->getBool(kKey), false);
}

TEST_F(ThemeRepositoryTest, AFailedWriteFailsTheToggle) {
  storage->failWrites = true;
  EXPECT_THROW((void)toggle(), std::runtime_error);
}

class ThemeScopeTest : public ThemeRepositoryTest {};

TEST_F(ThemeScopeTest, FirstFrameFollowsTheDesktopThenTheStoredChoice) {
  store(true);
  ThemeScope scope(repository);
  QSignalSpy changed(&scope, &ThemeScope::themeChanged);
  EXPECT_EQ(scope.theme(), lightTheme());
  ASSERT_TRUE(test::waitUntil([&] { return scope.theme() == darkTheme(); }));
  EXPECT_EQ(changed.count(), 1);
}

TEST_F(ThemeScopeTest, NoChoiceAndDarkDesktopStartsDarkAndStays) {
  desktop->set(Brightness::dark);
  ThemeScope scope(repository);
  QSignalSpy changed(&scope, &ThemeScope::themeChanged);
  EXPECT_EQ(scope.theme(), darkTheme());
  QCoreApplication::processEvents();
  EXPECT_EQ(scope.theme(), darkTheme());
  EXPECT_EQ(changed.count(), 0);
  test::await(scope.toggleTheme());
  EXPECT_EQ(scope.theme(), lightTheme());
  EXPECT_EQ(storage->bools.at(kKey), false);
}

TEST_F(ThemeScopeTest, ADesktopChangeWhileRunningMovesNothingUntilTheSecondToggle) {
  ThemeScope scope(repository);
  QCoreApplication::processEvents();
  QSignalSpy changed(&scope, &ThemeScope::themeChanged);
  desktop->set(Brightness::dark);
  EXPECT_EQ(scope.theme(), lightTheme());
  // The toggle reads "dark" from the desktop, stores false and publishes light: nothing changes on screen.
  test::await(scope.toggleTheme());
  EXPECT_EQ(storage->bools.at(kKey), false);
  EXPECT_EQ(scope.theme(), lightTheme());
  EXPECT_EQ(changed.count(), 0);
  test::await(scope.toggleTheme());
  EXPECT_EQ(scope.theme(), darkTheme());
  EXPECT_EQ(changed.count(), 1);
}

TEST_F(ThemeScopeTest, ADesktopThatAnswersLateIsFollowedOnceUnlessAChoiceIsStored) {
  const struct {
    const char* name;
    std::optional<bool> stored;
    bool toggleFirst;
    Brightness answer;
    std::shared_ptr<const AppTheme> afterAnswer;
  } cases[] = {
      {"no choice, dark answer", std::nullopt, false, Brightness::dark, darkTheme()},
      {"no choice, light answer", std::nullopt, false, Brightness::light, lightTheme()},
      {"light stored, dark answer", false, false, Brightness::dark, lightTheme()},
      {"dark stored, light answer", true, false, Brightness::light, darkTheme()},
      {"toggled to dark before a light answer", std::nullopt, true, Brightness::light, darkTheme()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    store(c.stored);
    auto silent = std::make_shared<FakeBrightnessSource>(Brightness::light, false);
    ThemeScope scope(std::make_shared<ThemeRepository>(storage, silent));
    EXPECT_EQ(scope.theme(), lightTheme());
    QCoreApplication::processEvents();
    if (c.toggleFirst) test::await(scope.toggleTheme());
    silent->answer(c.answer);
    QCoreApplication::processEvents();
    EXPECT_EQ(scope.theme(), c.afterAnswer);
    // Only the first answer counts; later changes of the desktop move nothing.
    silent->set(c.answer == Brightness::dark ? Brightness::light : Brightness::dark);
    QCoreApplication::processEvents();
    EXPECT_EQ(scope.theme(), c.afterAnswer);
  }
}

TEST_F(ThemeScopeTest, AFailedWriteKeepsTheTheme) {
  ThemeScope scope(repository);
  QCoreApplication::processEvents();
  storage->failWrites = true;
  auto toggled = scope.toggleTheme();
  test::waitUntil([&] { return toggled.isFinished(); });
  EXPECT_EQ(scope.theme(), lightTheme());
}

}  // namespace
