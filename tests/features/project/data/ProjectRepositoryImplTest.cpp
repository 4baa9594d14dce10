#include <gtest/gtest.h>

#include "DatabaseFixture.h"
#include "features/project/data/ProjectRepositoryImpl.h"

namespace vellora::test {
namespace {

using Lines = std::vector<std::string>;

class ProjectRepositoryImplTest : public DatabaseFixture {
 protected:
  void SetUp() override {
    EXPECT_TRUE(await(projects_.getAllProjects()).empty()) << "an empty database has no projects";
    raw_ = std::make_unique<RawDatabase>(path());
  }
  Lines statuses() {
    return raw_->rows("SELECT id || ' ' || name || ' ' || printf('%X', color) || ' ' || project_id FROM todo_status");
  }

  ProjectRepositoryImpl projects_{db()};
  std::unique_ptr<RawDatabase> raw_;
};

TEST_F(ProjectRepositoryImplTest, ANewProjectStartsWithTheThreeDefaultStatuses) {
  const Project home = await(projects_.createProject(QStringLiteral("Home")));
  const Project work = await(projects_.createProject(QStringLiteral(" Work ")));
  EXPECT_EQ(home.id, 1);
  EXPECT_EQ(home.name, "Home");
  EXPECT_TRUE(home.createdAt.isValid());
  EXPECT_EQ(work.name, " Work ") << "stored as given";
  EXPECT_EQ(statuses(), (Lines{"1 Pending FFFFC300 1", "2 In Progress FF4FC3F7 1", "3 Completed FF6BCB77 1",
                               "4 Pending FFFFC300 2", "5 In Progress FF4FC3F7 2", "6 Completed FF6BCB77 2"}));
  EXPECT_EQ(await(projects_.getAllProjects()), (std::vector<Project>{home, work}));
}

TEST_F(ProjectRepositoryImplTest, OnlyTheFirstProjectAdoptsTasksWithoutProject) {
  raw_->exec(
      "INSERT INTO todos (title, started_at, completed_at, project_id) VALUES "
      "('loose', 0, 1, NULL), ('also loose', 0, 1, NULL), ('placed', 0, 1, 1)");
  await(projects_.createProject(QStringLiteral("Other")));
  EXPECT_EQ(raw_->rows("SELECT IFNULL(project_id, '-') FROM todos ORDER BY id"), (Lines{"-", "-", "1"}));

  const Project first = await(projects_.createFirstProject(QStringLiteral("Inbox")));
  EXPECT_EQ(first.id, 2);
  EXPECT_EQ(raw_->rows("SELECT IFNULL(project_id, '-') FROM todos ORDER BY id"), (Lines{"2", "2", "1"}));
  EXPECT_EQ(raw_->integer("SELECT COUNT(*) FROM todo_status WHERE project_id = 2"), 3);
}

TEST_F(ProjectRepositoryImplTest, AFailedCreateLeavesNoProjectBehind) {
  raw_->exec("INSERT INTO todos (title, started_at, completed_at) VALUES ('loose', 0, 1)");
  for (const QString& name : {QString(), QString(256, u'n')}) {
    EXPECT_NE(failure(projects_.createFirstProject(name)).find("characters long"), std::string::npos);
  }
  // A status write that fails takes the project and the adopted tasks back with it.
  raw_->exec("CREATE TRIGGER no_statuses BEFORE INSERT ON todo_status BEGIN SELECT RAISE(ABORT, 'disk full'); END");
  EXPECT_NE(failure(projects_.createFirstProject(QStringLiteral("Inbox"))).find("disk full"), std::string::npos);
  EXPECT_EQ(raw_->integer("SELECT COUNT(*) FROM projects"), 0);
  EXPECT_EQ(raw_->integer("SELECT COUNT(*) FROM todo_status"), 0);
  EXPECT_EQ(raw_->rows("SELECT IFNULL(project_id, '-') FROM todos"), Lines{"-"});
}

}  // namespace
}  // namespace vellora::test
