#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "TestHelpers.h"
#include "core/database/AppDatabase.h"
#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "core/di/RootScope.h"
#include "fakes/FakeLocaleStorage.h"
#include "fakes/RecordingNotificationService.h"
#include "features/project/data/ProjectRepositoryImpl.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/settings/data/ClearAllData.h"
#include "features/settings/notifiers/SettingsProviders.h"

using namespace vellora;

namespace {

// Over a container that can clear (a database, the reminders, the projects), the settings' clear of all data also
// forgets the active project and reads the project list again; a container without one of them gives no clear.
TEST(RootScopeTest, BindsTheContainerAndAClearOfAllDataThatResetsTheProjectState) {
  QTemporaryDir dir;
  auto database = std::make_shared<AppDatabase>(DatabaseConnection::file(dir.filePath("database3.sqlite")));
  std::vector<std::string> journal;
  auto notifications = std::make_shared<test::RecordingNotificationService>(journal);
  auto storage = std::make_shared<test::FakeLocaleStorage>();
  auto projects = std::make_shared<ProjectRepositoryImpl>(*database);

  ProviderScope partial;
  auto withoutProjects = std::make_shared<RootContainer>(
      RootContainer{.database = database, .localeStorage = storage, .notificationService = notifications});
  RootScope::bind(partial, withoutProjects);
  EXPECT_EQ(&partial.read(dependProvider), withoutProjects.get());
  EXPECT_THROW(partial.read(clearAllDataProvider), UnimplementedProviderError);
  EXPECT_EQ(partial.read(settingsServicesProvider).clearAllData, nullptr);

  ProviderScope root;
  RootScope::bind(root, std::make_shared<RootContainer>(RootContainer{.database = database,
                                                                      .localeStorage = storage,
                                                                      .projectRepository = projects,
                                                                      .notificationService = notifications}));
  ASSERT_EQ(root.read(settingsServicesProvider).clearAllData.get(), &root.read(clearAllDataProvider));
  const Project home = test::await(projects->createProject("Home"));
  test::await(root.read(activeProjectProvider).setActiveProject(home));
  test::await(root.read(projectListProvider).load());
  ASSERT_EQ(std::get<ProjectListLoadedState>(root.read(projectListProvider).state()).projects.size(), 1u);

  test::await(root.read(clearAllDataProvider).run());
  EXPECT_EQ(journal, std::vector<std::string>{"cancel all"});
  EXPECT_FALSE(root.read(activeProjectProvider).state());
  EXPECT_EQ(storage->values.count(ActiveProjectNotifier::kActiveProjectIdKey), 0u);
  EXPECT_TRUE(std::get<ProjectListLoadedState>(root.read(projectListProvider).state()).projects.empty());
}

}  // namespace
