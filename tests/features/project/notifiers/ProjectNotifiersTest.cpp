#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <memory>

#include "DebugLog.h"
#include "TestHelpers.h"
#include "fakes/FakeLocaleStorage.h"
#include "fakes/FakeProjectRepository.h"
#include "features/project/notifiers/ActiveProjectNotifier.h"
#include "features/project/notifiers/ProjectListNotifier.h"
#include "features/project/notifiers/ProjectRestoreGate.h"

namespace vellora::test {
namespace {

const QString kKey = QStringLiteral("active_project_id");

class ActiveProjectNotifierTest : public ::testing::Test {
 protected:
  FakeProjectRepository repository;
  FakeLocaleStorage storage;
  ActiveProjectNotifier notifier{repository, storage};
};

TEST_F(ActiveProjectNotifierTest, RestoresTheStoredProject) {
  repository.add("Home");
  const Project work = repository.add("Work");
  storage.values[kKey] = std::int64_t{2};
  await(notifier.init());
  EXPECT_EQ(notifier.state(), work);
  EXPECT_FALSE(notifier.storedProjectMissing());
}

TEST_F(ActiveProjectNotifierTest, WithoutStoredIdNothingIsLoaded) {
  repository.add("Home");
  await(notifier.init());
  EXPECT_EQ(notifier.state(), std::nullopt);
  EXPECT_EQ(repository.loads, 0);
}

TEST_F(ActiveProjectNotifierTest, AStoredIdOfNoProjectIsForgottenAndAsksForAChoice) {
  repository.add("Home");
  storage.values[kKey] = std::int64_t{7};
  QSignalSpy missing(&notifier, &ActiveProjectNotifier::storedProjectMissingChanged);
  await(notifier.init());
  EXPECT_EQ(notifier.state(), std::nullopt);
  EXPECT_TRUE(notifier.storedProjectMissing());
  EXPECT_EQ(missing.count(), 1);
  EXPECT_EQ(storage.values.count(kKey), 0u) << "the dangling id is removed";

  // Choosing a project settles it.
  const Project home = repository.projects.front();
  await(notifier.setActiveProject(home));
  EXPECT_FALSE(notifier.storedProjectMissing());
  EXPECT_EQ(std::get<std::int64_t>(storage.values.at(kKey)), home.id);
}

TEST_F(ActiveProjectNotifierTest, AFailedLoadKeepsTheStoredId) {
  storage.values[kKey] = std::int64_t{1};
  repository.failNextLoad = "database is locked";
  await(notifier.init());
  EXPECT_EQ(notifier.state(), std::nullopt);
  EXPECT_FALSE(notifier.storedProjectMissing()) << "an unreadable list says nothing about the id";
  EXPECT_EQ(storage.values.count(kKey), 1u);
}

TEST_F(ActiveProjectNotifierTest, AChoiceMadeWhileRestoringWins) {
  repository.add("Home");
  const Project work = repository.add("Work");
  storage.values[kKey] = std::int64_t{1};
  // The user picks a project before the restore's list arrives.
  repository.holdLoads = true;
  QFuture<void> restoring = notifier.init();
  await(notifier.setActiveProject(work));
  repository.releaseLoads();
  await(restoring);
  EXPECT_EQ(notifier.state(), work);
  EXPECT_EQ(std::get<std::int64_t>(storage.values.at(kKey)), work.id);
}

TEST_F(ActiveProjectNotifierTest, StateChangesBeforeTheStoreAnswers) {
  const Project home = repository.add("Home");
  storage.failWrites = true;
  QSignalSpy changed(&notifier, &ActiveProjectNotifier::stateChanged);
  EXPECT_EQ(errorOf(notifier.setActiveProject(home)), "disk full") << "a failing store reaches the caller";
  EXPECT_EQ(notifier.state(), home);
  EXPECT_EQ(errorOf(notifier.clearActiveProject()), "disk full");
  EXPECT_EQ(notifier.state(), std::nullopt);
  EXPECT_EQ(changed.count(), 2);
}

TEST_F(ActiveProjectNotifierTest, ClearingRemovesTheStoredId) {
  const Project home = repository.add("Home");
  await(notifier.setActiveProject(home));
  await(notifier.clearActiveProject());
  EXPECT_EQ(notifier.state(), std::nullopt);
  EXPECT_EQ(storage.values.count(kKey), 0u);
}

// A screen's load through the gate, which records the active project each load it let through saw.
class ProjectRestoreGateTest : public ActiveProjectNotifierTest {
 protected:
  void SetUp() override {
    gate.bind(notifier, *screen, [this] { load(); });
  }
  void load() {
    if (gate.letsLoad()) loads.push_back(notifier.activeId());
  }
  // Starts restoring the stored project "Work"; its list is held until `finishRestore`.
  void startRestore() {
    work = repository.add("Work");
    storage.values[kKey] = work.id;
    repository.holdLoads = true;
    restoring = notifier.init();
    ASSERT_TRUE(notifier.restoring());
  }
  void finishRestore() {
    repository.releaseLoads();
    await(restoring);
  }

  std::unique_ptr<QObject> screen = std::make_unique<QObject>();
  ProjectRestoreGate gate;
  std::vector<std::optional<std::int64_t>> loads;
  Project work;
  QFuture<void> restoring;
};

TEST_F(ProjectRestoreGateTest, WithoutARestoreEveryLoadRunsAtOnce) {
  load();
  load();
  EXPECT_EQ(loads, (std::vector<std::optional<std::int64_t>>{std::nullopt, std::nullopt}));
  EXPECT_TRUE(gate.hasLetLoad());
}

TEST_F(ProjectRestoreGateTest, LoadsHeldDuringARestoreRunOnceItEndsWithTheRestoredProject) {
  startRestore();
  load();
  load();
  EXPECT_TRUE(loads.empty());
  EXPECT_FALSE(gate.hasLetLoad());
  finishRestore();
  EXPECT_EQ(loads, (std::vector<std::optional<std::int64_t>>{work.id}));
  EXPECT_TRUE(gate.hasLetLoad());

  // A later restore that held nothing back runs nothing.
  repository.holdLoads = true;
  restoring = notifier.init();
  finishRestore();
  EXPECT_EQ(loads.size(), 1u);
}

TEST_F(ProjectRestoreGateTest, ALoadHeldForAScreenThatIsGoneNeverRuns) {
  startRestore();
  load();
  screen.reset();
  finishRestore();
  EXPECT_TRUE(loads.empty());
}

class ProjectListNotifierTest : public ::testing::Test {
 protected:
  FakeProjectRepository repository;
  ProjectListNotifier notifier{repository};
};

TEST_F(ProjectListNotifierTest, LoadsAndTurnsFailuresIntoTheirTextWhichTheLogKeepsToo) {
  EXPECT_TRUE(std::holds_alternative<ProjectListLoadingState>(notifier.state()));
  repository.add("Home");
  await(notifier.load());
  EXPECT_EQ(notifier.state(), ProjectListState(ProjectListLoadedState{repository.projects}));

  DebugLog log;
  repository.failNextLoad = "no such table: projects";
  await(notifier.load());
  EXPECT_EQ(notifier.state(), ProjectListState(ProjectListErrorState{"no such table: projects"}));
  EXPECT_EQ(DebugLog::lines(), QStringList{"Projects not loaded: no such table: projects"});
}

TEST_F(ProjectListNotifierTest, OnlyAnEmptyLoadedListCreatesTheFirstProject) {
  struct Case {
    const char* name;
    std::function<void(FakeProjectRepository&, ProjectListNotifier&)> arrange;
    int expectedFirstCreates;
  };
  const std::vector<Case> cases = {
      {"empty list", [](auto&, auto& n) { await(n.load()); }, 1},
      {"still loading", [](auto&, auto&) {}, 0},
      {"failed load",
       [](auto& r, auto& n) {
         r.failNextLoad = "disk I/O error";
         await(n.load());
       },
       0},
      {"projects exist",
       [](auto& r, auto& n) {
         r.add("Home");
         await(n.load());
       },
       0},
  };
  for (const Case& c : cases) {
    FakeProjectRepository repo;
    ProjectListNotifier list(repo);
    c.arrange(repo, list);
    const Project created = await(list.createProject("Inbox"));
    EXPECT_EQ(repo.firstCreates, c.expectedFirstCreates) << c.name;
    EXPECT_EQ(repo.firstCreates + repo.creates, 1) << c.name;
    // The list already holds the new project when the creation completes.
    const auto* loaded = std::get_if<ProjectListLoadedState>(&list.state());
    ASSERT_NE(loaded, nullptr) << c.name;
    EXPECT_EQ(loaded->projects.back(), created) << c.name;
  }
}

TEST_F(ProjectListNotifierTest, AFailedCreationReachesTheCallerAndReloadsNothing) {
  await(notifier.load());
  const int loads = repository.loads;
  repository.failNextCreate = "Must at most be 255 characters long.";
  QSignalSpy changed(&notifier, &ProjectListNotifier::stateChanged);
  EXPECT_EQ(errorOf(notifier.createProject("x")), "Must at most be 255 characters long.");
  EXPECT_EQ(repository.loads, loads);
  EXPECT_EQ(changed.count(), 0);
}

// A project someone else made (an agent) reaches the chooser without a restart: each announced write reloads the
// list, a burst of them costs one load, and a reload that fails keeps the list the user is choosing from.
TEST_F(ProjectListNotifierTest, FollowsAnnouncedWritesWithOneLoadPerTurnAndKeepsTheListWhenAReloadFails) {
  repository.add("Home");
  await(notifier.load());
  const int loads = repository.loads;
  repository.add("Agent's project");
  for (int i = 0; i < 50; ++i) emit repository.changed();
  EXPECT_EQ(repository.loads, loads) << "not before the turn is over";
  QCoreApplication::processEvents();
  EXPECT_EQ(repository.loads, loads + 1);
  EXPECT_EQ(notifier.state(), ProjectListState(ProjectListLoadedState{repository.projects}));

  DebugLog log;
  repository.failNextLoad = "database is locked";
  emit repository.changed();
  QCoreApplication::processEvents();
  EXPECT_EQ(repository.loads, loads + 2);
  EXPECT_EQ(notifier.state(), ProjectListState(ProjectListLoadedState{repository.projects}));
  EXPECT_EQ(DebugLog::lines(), QStringList{"Projects not loaded: database is locked"});
}

}  // namespace
}  // namespace vellora::test
