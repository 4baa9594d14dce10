#pragma once

#include <QSignalSpy>

#include "DatabaseFixture.h"
#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "fakes/FakeLocaleStorage.h"
#include "fakes/RecordingAnalytics.h"
#include "fakes/RecordingNotificationService.h"
#include "features/project/data/ProjectRepositoryImpl.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/todo/data/TodoRepositoryImpl.h"

namespace vellora::test {

// A provider scope over a real database of its own and preferences in memory, as the screens see it.
class ProjectScreensFixture : public DatabaseFixture {
 private:
  // Declared first: the repositories use them until they go.
  std::vector<std::string> journal_;
  RecordingNotificationService notifications_{journal_};
  RecordingAnalytics analytics_{journal_};

 protected:
  void SetUp() override {
    projects = std::make_shared<ProjectRepositoryImpl>(db());
    todos = std::make_shared<TodoRepositoryImpl>(db(), notifications_, analytics_);
    scope.overrideWith(dependProvider,
                       std::make_shared<RootContainer>(RootContainer{
                           .localeStorage = storage, .todoRepository = todos, .projectRepository = projects}));
    // The file and its tables exist from the first query on; the raw connection needs them.
    await(projects->getAllProjects());
  }

  RawDatabase& raw() {
    if (!raw_) raw_ = std::make_unique<RawDatabase>(path());
    return *raw_;
  }
  std::vector<std::string> rows(const std::string& sql) { return raw().rows(sql); }
  Project project(const char* name) { return await(projects->createProject(QString::fromUtf8(name))); }
  std::optional<std::int64_t> storedProjectId() const {
    const auto it = storage->values.find(QStringLiteral("active_project_id"));
    if (it == storage->values.end()) return std::nullopt;
    return std::get<std::int64_t>(it->second);
  }
  void activate(const Project& p) { await(scope.read(activeProjectProvider).setActiveProject(p)); }
  // Makes every write to `table` fail the way a full disk would.
  void failWritesTo(const std::string& table) {
    for (const char* action : {"INSERT", "UPDATE"}) {
      raw().exec("CREATE TRIGGER fail_" + std::string(action) + "_" + table + " BEFORE " + action + " ON " + table +
                 " BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    }
  }

  std::shared_ptr<FakeLocaleStorage> storage = std::make_shared<FakeLocaleStorage>();
  std::shared_ptr<ProjectRepositoryImpl> projects;
  std::shared_ptr<TodoRepositoryImpl> todos;
  ProviderScope scope;

 private:
  std::unique_ptr<RawDatabase> raw_;
};

}  // namespace vellora::test
