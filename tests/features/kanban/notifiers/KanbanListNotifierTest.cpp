/*
 * Drives a KanbanListNotifier over a scripted repository whose answers and change events are
 * released by hand, so that each order of load, answer and event can be set up exactly. A test
 * requests a load, answers or fails the newest entry of `repository.lists`, and runs the event
 * loop before it reads the new state. Events announced by the repository take the same path: they
 * are queued, and the loaded list changes when the loop turns. The tests fix how events patch a
 * loaded list, how several in one turn combine, and what happens to them during a load or after an
 * error.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "TaskRow.h"
#include "TestHelpers.h"
#include "fakes/ScriptedTodoRepository.h"
#include "features/kanban/notifiers/KanbanListNotifier.h"

namespace vellora::test {
namespace {

// Equal arguments must give equal tasks, since expected lists are built by calling this again.
// Without a title the id supplies it, so task(4) is "T4" of project 1.
Todo task(std::int64_t id, std::int64_t projectId = 1, const char* title = nullptr) {
  return test::TaskRow(id)
      .titled(title ? QString::fromLatin1(title) : QStringLiteral("T%1").arg(id))
      .inProject(projectId);
}

std::vector<std::int64_t> idsOf(const std::vector<Todo>& todos) {
  std::vector<std::int64_t> ids;
  for (const Todo& todo : todos) ids.push_back(todo.id);
  return ids;
}

class KanbanListNotifierTest : public ::testing::Test {
 protected:
  // Loaded with `todos` for project 1.
  void load(std::vector<Todo> todos) {
    notifier.loadTodos({.projectId = 1});
    repository.lists.back().answer(std::move(todos));
    QCoreApplication::processEvents();
    // A failed ASSERT returns from this helper only, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop the test as well.
    ASSERT_TRUE(std::holds_alternative<KanbanListLoadedState>(notifier.state()));
  }
  // Valid in the loaded state only: std::get throws std::bad_variant_access for another
  // alternative.
  [[nodiscard]] std::vector<std::int64_t> listed() const {
    return idsOf(std::get<KanbanListLoadedState>(notifier.state()).todos);
  }

  // Declared before the notifier that is built from it, so it is constructed first and destroyed
  // last.
  ScriptedTodoRepository repository;
  KanbanListNotifier notifier{repository};
};

TEST_F(KanbanListNotifierTest, LoadsTheProjectsTasksInTheRepositorysOrderOrKeepsTheErrorText) {
  EXPECT_TRUE(std::holds_alternative<KanbanListLoadingState>(notifier.state()));
  notifier.loadTodos({.projectId = 4});
  EXPECT_EQ(repository.listQueries.back(), (GetAllTodosParams{.projectId = 4}));
  EXPECT_EQ(notifier.listedProjectId(), 4);
  // Id 3 before id 1 shows that the answer's order is kept rather than sorted by id.
  repository.lists.back().answer({task(3, 4), task(1, 4)});
  QCoreApplication::processEvents();
  EXPECT_EQ(std::get<KanbanListLoadedState>(notifier.state()).todos, (std::vector<Todo>{task(3, 4), task(1, 4)}));

  notifier.loadTodos({.projectId = 4});
  EXPECT_TRUE(std::holds_alternative<KanbanListLoadingState>(notifier.state()));
  repository.lists.back().fail("disk I/O error");
  QCoreApplication::processEvents();
  EXPECT_EQ(std::get<KanbanListErrorState>(notifier.state()).message, "disk I/O error");
}

TEST_F(KanbanListNotifierTest, ChangeEventsPatchTheProjectsTasksAndKeepOtherProjectsOut) {
  ASSERT_NO_FATAL_FAILURE(load({task(1), task(2), task(3)}));
  struct Case {
    const char* name;
    TodoRepositoryEvent event;
    std::vector<std::int64_t> ids;
  };
  Todo renamed = task(2, 1, "Renamed");
  // The cases build on each other, each starting from the list the one before left, so their order
  // matters: {4, 1, 2, 3} loses task 1 to project 2, and task 6 then joins in front as {6, 4, 2,
  // 3}.
  const std::vector<Case> cases{
      {"an added task comes first", TodoRepositoryAddEvent{task(4)}, {4, 1, 2, 3}},
      {"an added task of another project stays out", TodoRepositoryAddEvent{task(5, 2)}, {4, 1, 2, 3}},
      {"an update replaces the task in place", TodoRepositoryUpdateEvent{renamed}, {4, 1, 2, 3}},
      {"a task moved to another project leaves", TodoRepositoryUpdateEvent{task(1, 2)}, {4, 2, 3}},
      {"a task moved into the project joins", TodoRepositoryUpdateEvent{task(6)}, {6, 4, 2, 3}},
      {"an update of another project's task changes nothing", TodoRepositoryUpdateEvent{task(7, 2)}, {6, 4, 2, 3}},
      {"a removed task goes", TodoRepositoryRemoveEvent{task(4)}, {6, 2, 3}},
      {"a removal of a task not listed changes nothing", TodoRepositoryRemoveEvent{task(99)}, {6, 2, 3}},
      {"an add the list has seen changes nothing", TodoRepositoryAddEvent{task(6)}, {6, 2, 3}},
  };
  for (const Case& c : cases) {
    // A spy per case counts that case's event alone; even an event that leaves the ids as they
    // were must signal once.
    QSignalSpy changes(&notifier, &StateNotifier::stateChanged);
    repository.announce(c.event);
    QCoreApplication::processEvents();
    EXPECT_EQ(listed(), c.ids) << c.name;
    EXPECT_EQ(changes.size(), 1) << c.name << ": every event gives a new state";
  }
  // Index 1 of the final {6, 2, 3} is task 2, whose new title has outlived the later events.
  EXPECT_EQ(std::get<KanbanListLoadedState>(notifier.state()).todos[1].title, "Renamed");
}

TEST_F(KanbanListNotifierTest, TheEventsOfOneMoveAreAppliedTogetherAsOneNewState) {
  std::vector<Todo> todos;
  for (int id = 1; id <= 50; ++id) todos.push_back(task(id));
  ASSERT_NO_FATAL_FAILURE(load(todos));
  QSignalSpy changes(&notifier, &StateNotifier::stateChanged);
  // What moveTodos announces for a column of 50: one update per task, queued together.
  for (Todo& todo : todos) {
    todo.statusId = 3;
    todo.position = 50 - todo.id;
    repository.announce(TodoRepositoryUpdateEvent{todo});
  }
  EXPECT_EQ(changes.size(), 0) << "nothing until the turn of the event loop is over";
  QCoreApplication::processEvents();
  EXPECT_EQ(changes.size(), 1);
  EXPECT_EQ(std::get<KanbanListLoadedState>(notifier.state()).todos, todos);
}

TEST_F(KanbanListNotifierTest, EventsDuringALoadAreAppliedToItsAnswer) {
  ASSERT_NO_FATAL_FAILURE(load({task(1)}));
  notifier.loadTodos({.projectId = 1});
  // The answer was read before these writes.
  repository.announce(TodoRepositoryAddEvent{task(2)});
  // Running the loop here delivers the add while the answer is still outstanding, so the event has
  // to be held over more than one turn.
  QCoreApplication::processEvents();
  repository.announce(TodoRepositoryRemoveEvent{task(1)});
  QCoreApplication::processEvents();
  EXPECT_TRUE(std::holds_alternative<KanbanListLoadingState>(notifier.state()));
  repository.lists.back().answer({task(1), task(3)});
  QCoreApplication::processEvents();
  // The answer {1, 3} becomes {2, 1, 3} with the held add, then {2, 3} with the held removal.
  EXPECT_EQ(listed(), (std::vector<std::int64_t>{2, 3}));
}

TEST_F(KanbanListNotifierTest, EventsAreIgnoredInTheErrorState) {
  notifier.loadTodos({.projectId = 1});
  repository.lists.back().fail("broken");
  QCoreApplication::processEvents();
  // Created after the failure has been delivered, so the change into the error state is not
  // counted.
  QSignalSpy changes(&notifier, &StateNotifier::stateChanged);
  repository.announce(TodoRepositoryAddEvent{task(2)});
  QCoreApplication::processEvents();
  EXPECT_EQ(changes.size(), 0);
  EXPECT_TRUE(std::holds_alternative<KanbanListErrorState>(notifier.state()));
}

}  // namespace
}  // namespace vellora::test
