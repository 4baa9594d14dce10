#include <gtest/gtest.h>

#include "DatabaseFixture.h"
#include "features/todo/data/GoalLinker.h"

namespace vellora::test {
namespace {

using Lines = std::vector<std::string>;

struct LinkerCase {
  const char* name;
  // Goals and memberships before the operation, as SQL.
  const char* setup;
  std::function<void(GoalLinker&)> operation;
  Lines goals;    // "id project title", "-" for NULL
  Lines members;  // "goal:task"
};

class GoalLinkerTest : public DatabaseFixture {
 protected:
  void SetUp() override {
    run([](DbSession& s) { (void)s.select(Projects{}); });  // the first statement creates the schema
    raw_ = std::make_unique<RawDatabase>(path());
    // Tasks 1 to 4 and 10, 11 of project 1; 12 of project 2; 13 without project. No task 99.
    raw_->exec(
        "INSERT INTO todos (id, title, started_at, completed_at, project_id) VALUES "
        "(1, 't1', 0, 1, 1), (2, 't2', 0, 1, 1), (3, 't3', 0, 1, 1), (4, 't4', 0, 1, 1), "
        "(10, 't10', 0, 1, 1), (11, 't11', 0, 1, 1), (12, 't12', 0, 1, 2), (13, 't13', 0, 1, NULL)");
  }

  void check(const LinkerCase& c) {
    raw_->exec("DELETE FROM goals; DELETE FROM goals_tasks; DELETE FROM sqlite_sequence WHERE name = 'goals'");
    raw_->exec(c.setup);
    run([&c](DbSession& s) {
      s.transaction([&] {
        GoalLinker linker(s);
        c.operation(linker);
      });
    });
    EXPECT_EQ(raw_->rows("SELECT id || ' ' || IFNULL(project_id, '-') || ' ' || IFNULL(title, '-') FROM goals "
                         "ORDER BY id"),
              c.goals)
        << c.name;
    EXPECT_EQ(raw_->rows("SELECT goal_id || ':' || todo_id FROM goals_tasks ORDER BY goal_id, todo_id"), c.members)
        << c.name;
  }

  std::unique_ptr<RawDatabase> raw_;
};

const char* const kNoGoals = "SELECT 1";
const char* const kGoalOf10And11 =
    "INSERT INTO goals (id, project_id) VALUES (1, 1); INSERT INTO goals_tasks VALUES (1, 10), (1, 11)";
// Goal 3 (no title) holds tasks 1 and 2, goal 7 ("Trip") tasks 3 and 4.
const char* const kGoals3And7 =
    "INSERT INTO goals (id, project_id, title) VALUES (3, 1, NULL), (7, 1, 'Trip'); "
    "INSERT INTO goals_tasks VALUES (3, 1), (3, 2), (7, 3), (7, 4)";

auto link(std::int64_t a, std::int64_t b) {
  return [a, b](GoalLinker& linker) { linker.link(a, b); };
}
auto removeTodo(std::int64_t id) {
  return [id](GoalLinker& linker) { linker.removeTodo(id); };
}

TEST_F(GoalLinkerTest, LinkingGrowsAndMergesGoals) {
  const LinkerCase cases[] = {
      {"two tasks without goals start one in a's project", kNoGoals, link(10, 11), {"1 1 -"}, {"1:10", "1:11"}},
      {"the new goal takes a's project, not b's", kNoGoals, link(12, 10), {"1 2 -"}, {"1:10", "1:12"}},
      {"a task without project gives a goal without project", kNoGoals, link(13, 10), {"1 - -"}, {"1:10", "1:13"}},
      {"a missing task gives a goal without project", kNoGoals, link(99, 10), {"1 - -"}, {"1:10", "1:99"}},
      {"b joins a's goal", kGoalOf10And11, link(11, 12), {"1 1 -"}, {"1:10", "1:11", "1:12"}},
      {"a joins b's goal", kGoalOf10And11, link(12, 11), {"1 1 -"}, {"1:10", "1:11", "1:12"}},
      {"tasks of one goal change nothing", kGoalOf10And11, link(10, 11), {"1 1 -"}, {"1:10", "1:11"}},
      {"a task related to itself changes nothing", kNoGoals, link(10, 10), {}, {}},
      {"a merge keeps the lowest goal and takes the other's title",
       kGoals3And7,
       link(1, 3),
       {"3 1 Trip"},
       {"3:1", "3:2", "3:3", "3:4"}},
      {"the lowest goal may be b's",
       "INSERT INTO goals (id, project_id, title) VALUES (3, 2, 'Home'), (7, 1, 'Trip'); "
       "INSERT INTO goals_tasks VALUES (3, 1), (3, 2), (7, 3), (7, 4)",
       link(3, 1),
       {"3 2 Home"},
       {"3:1", "3:2", "3:3", "3:4"}},
      {"a task in two goals merges all three",
       "INSERT INTO goals (id, project_id) VALUES (3, 1), (5, 1), (7, 1); "
       "INSERT INTO goals_tasks VALUES (3, 1), (5, 1), (5, 2), (7, 3), (7, 4)",
       link(1, 3),
       {"3 1 -"},
       {"3:1", "3:2", "3:3", "3:4"}},
      {"goals shared in part change nothing",
       "INSERT INTO goals (id, project_id) VALUES (3, 1), (5, 1); INSERT INTO goals_tasks VALUES (3, 1), (5, 1), "
       "(5, 2)",
       link(1, 2),
       {"3 1 -", "5 1 -"},
       {"3:1", "5:1", "5:2"}},
      {"memberships of a goal whose row is gone follow the keeper",
       "INSERT INTO goals (id, project_id, title) VALUES (7, 1, 'Trip'); "
       "INSERT INTO goals_tasks VALUES (2, 1), (2, 2), (7, 3), (7, 4)",
       link(1, 3),
       {"7 1 Trip"},
       {"7:1", "7:2", "7:3", "7:4"}},
  };
  for (const LinkerCase& c : cases) check(c);
}

TEST_F(GoalLinkerTest, RemovingATaskDissolvesGoalsLeftWithOneMember) {
  const LinkerCase cases[] = {
      {"a three-task goal keeps the other two",
       "INSERT INTO goals (id, project_id) VALUES (1, 1); INSERT INTO goals_tasks VALUES (1, 10), (1, 11), (1, 12)",
       removeTodo(10),
       {"1 1 -"},
       {"1:11", "1:12"}},
      {"a two-task goal goes with the other membership", kGoalOf10And11, removeTodo(10), {}, {}},
      {"only the task's goals are touched", kGoals3And7, removeTodo(1), {"7 1 Trip"}, {"7:3", "7:4"}},
      {"a task without goals changes nothing", kGoalOf10And11, removeTodo(12), {"1 1 -"}, {"1:10", "1:11"}},
  };
  for (const LinkerCase& c : cases) check(c);
}

}  // namespace
}  // namespace vellora::test
