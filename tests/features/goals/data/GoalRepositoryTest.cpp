/*
 * Checks what a watch on a project's goals delivers, against a real database. A test puts in rows
 * as plain SQL, opens the watch and waits for its results by number; a later write through the
 * repository or a session must bring a further result. The assertions cover which goals are
 * listed, how their members, edges and titles are worked out, and what a load reports as changed.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "DatabaseFixture.h"
#include "WatchReloads.h"
#include "features/goals/data/GoalRepository.h"

namespace vellora::test {
namespace {

class GoalRepositoryTest : public DatabaseFixture {
 protected:
  void SetUp() override {
    run([](DbSession& s) { (void)s.select(Projects{}); });  // the first statement creates the schema
    // Opened after that statement because the tests insert straight into the tables it creates.
    raw_ = std::make_unique<RawDatabase>(path());
  }

  // The next result of the watch after `results` has seen `count` of them.
  const std::vector<GoalDetails>& resultNumber(GoalRepository::GoalsWatch& watch, QSignalSpy& results, int count) {
    // The count is the total since the spy was made, so a later result satisfies the wait too.
    // EXPECT is used because ASSERT needs a function returning void. The reference returned points
    // into the value the watch holds at that moment.
    EXPECT_TRUE(waitUntil([&] { return results.count() >= count; }));
    return *watch.value()->goals;
  }

  std::unique_ptr<RawDatabase> raw_;
  GoalRepository goals_{db()};
};

std::vector<std::int64_t> idsOf(const std::vector<Todo>& todos) {
  std::vector<std::int64_t> ids;
  for (const Todo& todo : todos) ids.push_back(todo.id);
  return ids;
}

TEST_F(GoalRepositoryTest, AProjectWithoutGoalsGivesAnEmptyListAtOnce) {
  auto watch = goals_.watchGoals(1);
  // Made right after the watch, so that the first result, which arrives while the test waits, is
  // counted.
  QSignalSpy results(watch.get(), &WatchBase::resultReady);
  EXPECT_TRUE(resultNumber(*watch, results, 1).empty());
}

TEST_F(GoalRepositoryTest, GoalsCarryTheirExistingMembersLinksAndFinish) {
  // Starts (hours) and ends: task 1 08-12, task 2 10-18, task 3 09-18; 4 and 5 are goal 4's.
  raw_->exec(
      "INSERT INTO todos (id, title, started_at, completed_at, project_id) VALUES "
      "(1, 'draft', 28800, 43200, 1), (2, 'print', 36000, 64800, 1), (3, 'review', 32400, 64800, 1), "
      "(4, 'book', 0, 10, 1), (5, 'pack', 0, 20, 1), (6, 'lonely', 0, 10, 1), (7, 'elsewhere', 0, 10, 2)");
  // Goal 2 has task 6 and a task 99 that does not exist. Goal 3 belongs to project 2, so a watch
  // on project 1 leaves it out.
  raw_->exec(
      "INSERT INTO goals (id, project_id, title) VALUES (1, 1, NULL), (2, 1, NULL), (3, 2, NULL), (4, 1, 'Trip');"
      "INSERT INTO goals_tasks VALUES (1, 2), (1, 1), (1, 3), (2, 6), (2, 99), (3, 7), (4, 5), (4, 4)");
  // The pair (1, 5) joins tasks of two different goals, so it appears in the edges of neither.
  raw_->exec("INSERT INTO todo_todo_table VALUES (2, 1), (1, 5), (3, 1), (4, 5)");

  auto watch = goals_.watchGoals(1);
  QSignalSpy results(watch.get(), &WatchBase::resultReady);
  const std::vector<GoalDetails>& list = resultNumber(*watch, results, 1);

  // Goal 2 has one existing member left and is not listed; its row stays.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].goal.id, 4);
  EXPECT_EQ(list[0].title(), "Trip");
  EXPECT_EQ(list[0].edges, (std::vector<TodoTodoTableData>{{4, 5}}));
  const GoalDetails& first = list[1];
  EXPECT_EQ(first.goal.id, 1);
  // Ordered by start, 08:00, 09:00 and 10:00, not by id or by order of insertion.
  EXPECT_EQ(idsOf(first.todos), (std::vector<std::int64_t>{1, 3, 2}));
  EXPECT_EQ(first.edges, (std::vector<TodoTodoTableData>{{2, 1}, {3, 1}}));
  // Tasks 3 and 2 both end at 18:00; task 2 comes later in start order.
  EXPECT_EQ(first.finish().id, 2);
  EXPECT_EQ(first.title(), "print");
  EXPECT_EQ(raw_->integer("SELECT COUNT(*) FROM goals"), 4);
}

TEST_F(GoalRepositoryTest, RenameTrimsAndClearsTheTitle) {
  raw_->exec(
      "INSERT INTO todos (id, title, started_at, completed_at, project_id) VALUES (1, 'a', 0, 10, 1), "
      "(2, 'b', 0, 20, 1); INSERT INTO goals (id, project_id) VALUES (1, 1); INSERT INTO goals_tasks VALUES (1, 1), "
      "(1, 2)");
  auto watch = goals_.watchGoals(1);
  QSignalSpy results(watch.get(), &WatchBase::resultReady);
  // The goal is untitled and takes the name of b, which ends at 20 while a ends at 10.
  ASSERT_EQ(resultNumber(*watch, results, 1).at(0).title(), "b");

  await(goals_.rename(1, QStringLiteral("  Move house\t")));
  EXPECT_EQ(resultNumber(*watch, results, 2).at(0).goal.title, QStringLiteral("Move house"));
  // Nothing is left after trimming, so the stored title becomes null and the finish task names the
  // goal again.
  await(goals_.rename(1, QStringLiteral("   ")));
  const GoalDetails& cleared = resultNumber(*watch, results, 3).at(0);
  EXPECT_EQ(cleared.goal.title, std::nullopt);
  EXPECT_EQ(cleared.title(), "b");
}

// Each load is compared with the one before on the worker: a rename of one member names its place alone, and a
// new relation reshapes the goal.
TEST_F(GoalRepositoryTest, EachLoadSaysWhatChangedSinceTheOneBefore) {
  raw_->exec(
      "INSERT INTO todos (id, title, started_at, completed_at, project_id) VALUES (1, 'a', 0, 10, 1), "
      "(2, 'b', 5, 20, 1), (3, 'c', 9, 30, 1); INSERT INTO goals (id, project_id) VALUES (1, 1); "
      "INSERT INTO goals_tasks VALUES (1, 1), (1, 2), (1, 3); INSERT INTO todo_todo_table VALUES (2, 1)");
  auto watch = goals_.watchGoals(1);
  QSignalSpy results(watch.get(), &WatchBase::resultReady);
  ASSERT_EQ(resultNumber(*watch, results, 1).at(0).todos.size(), 3u);
  EXPECT_EQ(watch->value()->sequence, 1u);
  // The first load has no earlier one to be compared with.
  EXPECT_TRUE(watch->value()->delta.whole);

  run([](DbSession& s) {
    TodosCompanion change;
    change.title = QStringLiteral("b, renamed");
    s.update(Todos{}, change, "\"id\" = ?", {std::int64_t(2)});
  });
  ASSERT_EQ(resultNumber(*watch, results, 2).at(0).todos.at(1).title, "b, renamed");
  EXPECT_EQ(watch->value()->sequence, 2u);
  // The changed tasks are given as positions in start order, not as ids: task 2 is at position 1.
  // No date or status flag is set because only the title changed.
  EXPECT_EQ(watch->value()->delta, (GoalsDelta{.goals = {{.goalId = 1, .changedTodos = {1}}}}));

  run([](DbSession& s) { s.insert(TodoTodoTable{}, TodoTodoTableCompanion::insert(3, 2)); });
  ASSERT_EQ(resultNumber(*watch, results, 3).at(0).edges.size(), 2u);
  EXPECT_EQ(watch->value()->delta, (GoalsDelta{.goals = {{.goalId = 1, .reshaped = true}}}));
}

TEST_F(GoalRepositoryTest, LoadsAgainOnlyForItsFourTables) {
  auto watch = goals_.watchGoals(1);
  // The match is exact: a missing table would leave old goals on show, and an extra one would
  // cause needless loads.
  EXPECT_EQ(tablesThatReload(db(), *watch),
            (std::vector<std::string>{"todos", "todo_todo_table", "goals", "goals_tasks"}));
}

}  // namespace
}  // namespace vellora::test
