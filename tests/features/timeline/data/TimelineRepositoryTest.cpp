/*
 * Checks what a timeline watch delivers for a time window and a project: which tasks, statuses,
 * projects and goals, how goals are linked and named, and which tables make it load again. The
 * fixture fills the database before each test; a test then opens a watch, waits for its first
 * result and compares row ids. Those ids follow from the insertion order in the setup, so adding
 * or moving a row there shifts the expected values in the tests.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "DatabaseFixture.h"
#include "WatchReloads.h"
#include "features/timeline/data/TimelineRepository.h"

namespace vellora::test {
namespace {

QDateTime at(int hour, int minute = 0) { return QDateTime(QDate(2025, 5, 3), QTime(hour, minute), Qt::LocalTime); }

class TimelineRepositoryTest : public DatabaseFixture {
 protected:
  // Statuses go in for project 2 before project 1, so their id order differs from the order of the
  // projects.
  void SetUp() override {
    run([](DbSession& s) {
      s.insert(Projects{}, ProjectsCompanion::insert("Home"));
      s.insert(Projects{}, ProjectsCompanion::insert("Work"));
      AppDatabase::insertDefaultStatuses(s, 2);
      AppDatabase::insertDefaultStatuses(s, 1);
      const auto task = [&](QDateTime start, QDateTime end, std::int64_t project) {
        TodosCompanion row = TodosCompanion::insert("t", start, end);
        row.projectId = project;
        s.insert(Todos{}, row);
      };
      // Against the window 9:00 to 10:00 used by most tests, tasks 2 and 3 only touch an edge and
      // must stay out, while 1, 4 and 5 share time with it.
      task(at(8), at(9, 30), 1);      // 1: overlaps the window's start
      task(at(8), at(9), 1);          // 2: ends exactly at its start
      task(at(10), at(11), 1);        // 3: starts exactly at its end
      task(at(9, 15), at(9, 45), 2);  // 4: inside, other project
      task(at(7), at(12), 1);         // 5: covers the whole window
      for (int goal = 0; goal < 3; ++goal) s.insert(Goals{}, GoalsCompanion::insert());
      GoalsCompanion ofProject;
      ofProject.projectId = 1;
      s.update(Goals{}, ofProject, "\"id\" IN (1, 3)");
      ofProject.projectId = 2;
      s.update(Goals{}, ofProject, "\"id\" = 2");
      // Pairs are goal, then task. Goal 1 is also linked to task 2, which lies outside the window,
      // so that link must not show up in the results.
      for (auto [goal, todo] : std::vector<std::pair<int, int>>{{3, 5}, {1, 1}, {3, 1}, {2, 4}, {1, 2}}) {
        s.insert(GoalsTasks{}, GoalsTasksCompanion::insert(goal, todo));
      }
    });
  }

  // The spy attaches after the watch exists, so this relies on the first result arriving later,
  // while waiting. The data is returned by value and stays usable whatever the watch loads next.
  TimelineData first(TimelineRepository::TimelineWatch& watch) {
    QSignalSpy results(&watch, &WatchBase::resultReady);
    EXPECT_TRUE(waitUntil([&] { return results.count() == 1; }));
    return *watch.value();
  }

  TimelineRepository timeline_{db()};
};

// Keeps the order of the rows, so the comparisons check sorting as well as membership.
template <class Row>
std::vector<std::int64_t> idsOf(const std::vector<Row>& rows) {
  std::vector<std::int64_t> ids;
  for (const Row& row : rows) ids.push_back(row.id);
  return ids;
}

TEST_F(TimelineRepositoryTest, WindowHoldsOverlappingTasksAndTheProjectsGoals) {
  auto watch = timeline_.watch(false, at(9), 1, at(10));
  const TimelineData data = first(*watch);
  EXPECT_EQ(idsOf(data.todos), (std::vector<std::int64_t>{1, 5}));
  EXPECT_EQ(idsOf(data.statuses), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(idsOf(data.projects), (std::vector<std::int64_t>{1, 2}));
  // Goal 3 comes before goal 1 here, yet task 1 lists its goals as 1, 3.
  EXPECT_EQ(idsOf(data.goals), (std::vector<std::int64_t>{3, 1}));
  EXPECT_EQ(data.goalsOfTodo, (std::map<std::int64_t, std::vector<std::int64_t>>{{1, {1, 3}}, {5, {3}}}));
}

TEST_F(TimelineRepositoryTest, AllProjectsWidensTheTasksButNotTheGoals) {
  auto watch = timeline_.watch(true, at(9), 1, at(10));
  const TimelineData data = first(*watch);
  EXPECT_EQ(idsOf(data.todos), (std::vector<std::int64_t>{1, 4, 5}));
  EXPECT_EQ(idsOf(data.goals), (std::vector<std::int64_t>{3, 1}));
  // Goal 2 belongs to the other project: named for its task, absent from the goals.
  EXPECT_EQ(data.goalsOfTodo.at(4), std::vector<std::int64_t>{2});
}

TEST_F(TimelineRepositoryTest, AnEmptyWindowStillListsStatusesProjectsAndGoals) {
  auto watch = timeline_.watch(false, at(20), 1, at(21));
  const TimelineData data = first(*watch);
  EXPECT_TRUE(data.todos.empty());
  EXPECT_TRUE(data.goalsOfTodo.empty());
  EXPECT_EQ(data.projects.size(), 2u);
  EXPECT_EQ(data.goals.size(), 2u);
}

// A goal's lane reads as the goals page names the goal, whatever part of it the window shows: an untitled goal
// after the task that ends last among all its tasks.
TEST_F(TimelineRepositoryTest, GoalsAreNamedAsTheGoalsPageNamesThem) {
  run([](DbSession& s) {
    TodosCompanion late = TodosCompanion::insert("Celebrate", at(20), at(23));
    late.projectId = 1;
    // The new task gets id 6, so the renaming below, limited to ids up to 5, leaves "Celebrate"
    // alone. Ending at 23:00, it outlasts goal 3's other tasks, which end at 9:30 and 12:00, and
    // it lies outside both windows tried.
    s.insert(GoalsTasks{}, GoalsTasksCompanion::insert(3, s.insert(Todos{}, late)));
    s.execute("UPDATE todos SET title = 'Task ' || id WHERE id <= 5");
    s.execute("UPDATE goals SET title = 'Move' WHERE id = 1");
  });
  for (const auto& [from, to] : std::vector<std::pair<QDateTime, QDateTime>>{{at(9), at(10)}, {at(6), at(13)}}) {
    auto watch = timeline_.watch(true, from, 1, to);
    const TimelineData data = first(*watch);
    EXPECT_EQ(data.goalNames, (std::map<std::int64_t, QString>{{1, "Move"}, {2, "Task 4"}, {3, "Celebrate"}}))
        << from.toString(Qt::ISODate).toStdString();
  }
}

TEST_F(TimelineRepositoryTest, LoadsAgainForItsTablesButNotForRelations) {
  auto watch = timeline_.watch(false, at(9), 1, at(10));
  // The whole list is compared, so a query that starts or stops depending on a table must be
  // matched here.
  EXPECT_EQ(tablesThatReload(db(), *watch),
            (std::vector<std::string>{"projects", "todo_status", "todos", "goals", "goals_tasks"}));
}

}  // namespace
}  // namespace vellora::test
