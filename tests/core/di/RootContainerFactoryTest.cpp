#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "DebugLog.h"
#include "TestHelpers.h"
#include "core/database/AppDatabase.h"
#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "core/di/RootContainerFactory.h"
#include "core/storage/LocaleStorage.h"
#include "fakes/ScriptedPlatformChannel.h"
#include "fakes/ThemeTestSupport.h"
#include "features/todo/data/TodoRepositoryImpl.h"

using namespace vellora;
using vellora::test::await;

namespace {

class RootContainerFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QCoreApplication::setOrganizationName("com.orvane");
    QCoreApplication::setApplicationName("Vellora");
    QCoreApplication::setApplicationVersion(VELLORA_VERSION);
  }
  RootPlatform platform() {
    return RootPlatform{.channel = &channel,
                        .preferencesFile = dir.filePath("preferences.json"),
                        .brightness = std::make_shared<test::FakeBrightnessSource>()};
  }

  QTemporaryDir dir;
  test::ScriptedPlatformChannel channel;
};

TEST_F(RootContainerFactoryTest, BuildsEveryServiceOverOnePreferenceStoreWithoutTouchingThePlatform) {
  {
    QFile file(dir.filePath("preferences.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"active_project_id": 7})");
  }
  const std::shared_ptr<RootContainer> container = await(RootContainerFactory::create(platform()));
  ASSERT_TRUE(container);
  EXPECT_EQ(container->packageInfo.version, VELLORA_VERSION);
  EXPECT_EQ(container->packageInfo.appName, "Vellora");
  EXPECT_EQ(container->packageInfo.buildNumber, "8");
  EXPECT_EQ(container->purchacesRepository->productIds[0], "mini_donation_vellora");
  EXPECT_EQ(container->purchacesRepository->productIds[1], "big_donation_vellora");
  // The stored preferences are in memory once the container exists.
  EXPECT_EQ(container->localeStorage->getInt("active_project_id"), 7);
  for (const bool present :
       {bool(container->database), bool(container->themeRepository), bool(container->todoRepository),
        bool(container->projectRepository), bool(container->notificationService), bool(container->onboardingService),
        bool(container->viewService), bool(container->aiService)}) {
    EXPECT_TRUE(present);
  }
  // The secure store is only created; no plugin is called while building.
  EXPECT_TRUE(channel.calls.isEmpty()) << channel.calls.join(", ").toStdString();
}

TEST_F(RootContainerFactoryTest, FailsWithTheErrorWhenThePreferencesOrTheVersionCannotBeRead) {
  {
    QFile file(dir.filePath("preferences.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{not json");
  }
  EXPECT_FALSE(test::errorOf(RootContainerFactory::create(platform())).empty());
  ASSERT_TRUE(QFile::remove(dir.filePath("preferences.json")));

  QCoreApplication::setApplicationVersion("");
  EXPECT_EQ(test::errorOf(RootContainerFactory::create(platform())),
            "The application's version information is not available");
}

TEST_F(RootContainerFactoryTest, EveryReaderBelowTheRootGetsTheSameContainer) {
  ProviderScope unscoped;
  EXPECT_THROW(unscoped.read(dependProvider), UnimplementedProviderError);
  {
    // A screen finds nothing there, and the log says what it looked for.
    test::DebugLog log;
    EXPECT_EQ(findDatabase(unscoped), nullptr);
    ASSERT_EQ(test::DebugLog::lines().size(), 1);
    EXPECT_TRUE(test::DebugLog::lines().front().startsWith("No database in this scope: dependProvider has no value"))
        << test::DebugLog::lines().front().toStdString();
  }

  const std::shared_ptr<RootContainer> container = await(RootContainerFactory::create(platform()));
  ProviderScope root;
  root.overrideWith(dependProvider, container);
  RootContainer& first = root.read(dependProvider);
  RootContainer& second = root.read(dependProvider);
  EXPECT_EQ(&first, container.get());
  EXPECT_EQ(&first, &second);
  // Same repository, so the same change stream reaches every listener.
  EXPECT_EQ(first.todoRepository.get(), second.todoRepository.get());
  EXPECT_EQ(findDatabase(root), container->database.get());
  // An override is never invalidated.
  root.invalidate(dependProvider);
  EXPECT_EQ(&root.read(dependProvider), container.get());
}

}  // namespace
