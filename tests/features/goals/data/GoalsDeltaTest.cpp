/*
 * Checks how two successive lists of goals are reduced to a delta and how deltas add up, with no
 * database involved. A table of cases edits a fixed pair of goals and compares what between()
 * returns with the delta expected; a second test chains edits and merges their deltas. A delta
 * names goals by id, but changed tasks by their position in the goal.
 */
#include <gtest/gtest.h>

#include <functional>

#include "features/goals/data/GoalsDelta.h"

namespace vellora {
namespace {

// The date is fixed, so two calls of twoGoals() give equal lists and a difference can come from
// the edit alone.
Todo task(std::int64_t id, int startHour) {
  Todo todo;
  todo.id = id;
  todo.title = QStringLiteral("Task %1").arg(id);
  todo.startedAt = QDateTime(QDate(2026, 5, 4), QTime(startHour, 0), Qt::LocalTime);
  todo.completedAt = todo.startedAt.addSecs(3600);
  return todo;
}

// Goal 9 (newest) of tasks 1 → 2 → 3, goal 4 of tasks 5 and 6.
std::vector<GoalDetails> twoGoals() {
  return {GoalDetails{.goal = {.id = 9, .projectId = 1, .title = {}, .createdAt = {}},
                      .todos = {task(1, 8), task(2, 9), task(3, 10)},
                      .edges = {{2, 1}, {3, 2}}},
          GoalDetails{.goal = {.id = 4, .projectId = 1, .title = QStringLiteral("Move"), .createdAt = {}},
                      .todos = {task(5, 8), task(6, 9)},
                      .edges = {{6, 5}}}};
}

TEST(GoalsDeltaTest, NamesTheGoalsAndPlacesThatChanged) {
  struct Case {
    const char* name;
    std::function<void(std::vector<GoalDetails>&)> change;
    GoalsDelta expected;
  };
  // A change of order, membership or relations is expected as reshaped, with no positions listed.
  const std::vector<Case> cases = {
      {"nothing", [](auto&) {}, {}},
      {"a member's title",
       [](auto& goals) { goals[0].todos[1].title = "renamed"; },
       {.goals = {{.goalId = 9, .changedTodos = {1}}}}},
      {"two members' ends, in two goals",
       [](auto& goals) {
         // Edited from the last place to the first, yet expected in ascending order. The new end
         // sets datesMoved and the status sets statusesMoved; urgency in the other goal sets no
         // flag.
         goals[0].todos[2].completedAt = goals[0].todos[2].completedAt.addDays(3);
         goals[0].todos[0].statusId = 3;
         goals[1].todos[1].isUrgent = true;
       },
       {.goals = {{.goalId = 9, .changedTodos = {0, 2}, .datesMoved = true, .statusesMoved = true},
                  {.goalId = 4, .changedTodos = {1}}}}},
      {"the goal's own title",
       [](auto& goals) { goals[1].goal.title = "Move house"; },
       {.goals = {{.goalId = 4, .goalRowChanged = true}}}},
      {"a start that changes the order",
       [](auto& goals) { std::swap(goals[0].todos[0], goals[0].todos[1]); },
       {.goals = {{.goalId = 9, .reshaped = true}}}},
      {"a new member",
       [](auto& goals) { goals[1].todos.push_back(task(7, 11)); },
       {.goals = {{.goalId = 4, .reshaped = true}}}},
      {"a new relation",
       [](auto& goals) {
         goals[0].edges.push_back({3, 1});
       },
       {.goals = {{.goalId = 9, .reshaped = true}}}},
      {"a goal gone", [](auto& goals) { goals.erase(goals.begin()); }, {.listChanged = true}},
      {"a new goal",
       [](auto& goals) {
         // The new goal is itself named as reshaped, while the two goals it pushes back are not
         // named.
         goals.insert(goals.begin(), GoalDetails{.goal = {.id = 12, .projectId = 1, .title = {}, .createdAt = {}},
                                                 .todos = {task(8, 8), task(9, 9)},
                                                 .edges = {}});
       },
       {.listChanged = true, .goals = {{.goalId = 12, .reshaped = true}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<GoalDetails> after = twoGoals();
    c.change(after);
    const GoalsDelta delta = GoalsDelta::between(twoGoals(), after);
    EXPECT_EQ(delta, c.expected);
    // A removed goal leaves no goal entries, but the delta must still not count as empty.
    EXPECT_EQ(delta.empty(), c.expected.goals.empty() && !c.expected.listChanged);
  }
}

// Deltas merged over several loads name every place that differs between the first and the last, so a screen
// that takes them late still patches what it must.
TEST(GoalsDeltaTest, MergedDeltasCoverEverythingThatChangedOverTheLoads) {
  std::vector<std::vector<GoalDetails>> loads{twoGoals()};
  // Appends a changed copy of the last load, so neighbouring loads differ by one edit.
  const auto next = [&loads](const std::function<void(std::vector<GoalDetails>&)>& change) {
    std::vector<GoalDetails> load = loads.back();
    change(load);
    loads.push_back(std::move(load));
  };
  next([](auto& goals) { goals[0].todos[2].title = "third"; });
  next([](auto& goals) { goals[0].todos[0].title = "first"; });
  next([](auto& goals) { goals[1].goal.title = "Trip"; });
  GoalsDelta merged;
  for (std::size_t i = 1; i < loads.size(); ++i) merged.merge(GoalsDelta::between(loads[i - 1], loads[i]));
  // None of the three edits undoes another, so the merged steps must equal a direct comparison of
  // the first load with the last.
  EXPECT_EQ(merged, GoalsDelta::between(loads.front(), loads.back()));
  EXPECT_EQ(merged.of(9)->changedTodos, (std::vector<std::size_t>{0, 2}));

  next([](auto& goals) { goals[0].edges.clear(); });
  next([](auto& goals) { goals[0].todos[1].title = "second"; });
  // The steps up to load 3 are merged already, so only those from 3 to 4 and from 4 to 5 are
  // added.
  merged.merge(GoalsDelta::between(loads[3], loads[4]));
  merged.merge(GoalsDelta::between(loads[4], loads[5]));
  // Reshaping drops the goal's positions: 0 and 2 from before it as well as 1 from the load after
  // it. Goal 4 keeps its flag.
  EXPECT_TRUE(merged.of(9)->reshaped);
  EXPECT_TRUE(merged.of(9)->changedTodos.empty());
  EXPECT_EQ(merged.of(4)->goalRowChanged, true);

  GoalsDelta whole{.whole = true};
  // Merging a narrower delta into a whole one must not narrow it.
  whole.merge(merged);
  EXPECT_TRUE(whole.whole);
}

}  // namespace
}  // namespace vellora
