/*
 * Checks how KanbanBoardModel turns the active project's statuses and tasks into columns of cards,
 * and how drops and keyboard moves become stored orders. The fixture's scope supplies the scripted
 * repository and the active project; a test binds the board to that scope, answers its list
 * request and runs the event loop. A move only asks the repository to write, and cards change
 * place when the matching update events are announced, which a test has to do itself. The rebuild
 * counter tells a card replaced in place from a board arranged anew.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "TaskRow.h"
#include "TestHelpers.h"
#include "fakes/TaskStatesScope.h"
#include "features/kanban/notifiers/KanbanProviders.h"
#include "features/kanban/presentation/KanbanBoardModel.h"
#include "features/todo/notifiers/TodoStatusesProvider.h"

namespace vellora::test {
namespace {

// A `statusId` of nullopt stands for a task without a status, which the board shows under "No
// Status".
Todo task(std::int64_t id, std::optional<std::int64_t> statusId, std::int64_t position = 0,
          std::int64_t projectId = 1) {
  return test::TaskRow(id).titled(QStringLiteral("T%1").arg(id)).inStatus(statusId).at(position).inProject(projectId);
}

// The board's model over a scripted repository, with Home (project 1) and its statuses Pending (1) and Done (2).
class KanbanBoardModelTest : public ::testing::Test, protected TaskStatesScope {
 protected:
  KanbanBoardModelTest() { repository.statuses = {{1, "Pending", 0xFFFFC107, 1}, {2, "Done", 0xFF4CAF50, 1}}; }
  // The board bound with Home active, its first load answered with `todos`.
  void openBoard(std::vector<Todo> todos) {
    await(activeProject->setActiveProject(home));
    board.setScope(scope);
    QCoreApplication::processEvents();
    // One binding must ask for one list; otherwise the answer below could go to a different
    // request from the one the board waits for.
    ASSERT_EQ(repository.lists.size(), 1u);
    EXPECT_EQ(repository.listQueries.back(), (GetAllTodosParams{.projectId = home.id}));
    repository.lists.back().answer(std::move(todos));
    QCoreApplication::processEvents();
    ASSERT_EQ(board.status(), LoadStatus::Loaded);
  }
  // Each column as "Title: T1 T2".
  [[nodiscard]] QStringList columns() { return columnsOf(board); }
  // Takes the board as an argument so that a test can also read one it made itself. A column
  // without cards still shows its title and the separator, as in "Done: ".
  [[nodiscard]] static QStringList columnsOf(KanbanBoardModel& shownBoard) {
    QStringList shown;
    for (const KanbanColumnRow& column : shownBoard.columns()->rows()) {
      QStringList titles;
      for (const KanbanCard& card : column.cards->rows()) titles << card.title;
      shown << column.title + ": " + titles.join(' ');
    }
    return shown;
  }
  // What moveTodos announces: each listed task (of `all`) with the status and its index as position.
  void announceMove(std::vector<Todo>& all, std::optional<std::int64_t> statusId,
                    const std::vector<std::int64_t>& ids) {
    // Going through `ids` first announces the tasks in their new order. `all` is changed along the
    // way, so it stays in step with what was announced, and the loop runs once at the end so that
    // the events arrive together. An id that is not in `all` announces nothing.
    for (std::size_t i = 0; i < ids.size(); ++i)
      for (Todo& todo : all)
        if (todo.id == ids[i]) {
          todo.statusId = statusId;
          todo.position = std::int64_t(i);
          repository.announce(TodoRepositoryUpdateEvent{todo});
        }
    QCoreApplication::processEvents();
  }

  // The scope and the repository belong to the base class, so they exist before the board and
  // outlive it.
  KanbanBoardModel board;
};

TEST_F(KanbanBoardModelTest, ShowsNoStatusAndTheProjectsStatusesWithTheirCards) {
  // Attached before the load, so that the tester also checks the model signals sent while the
  // columns fill; in Fatal mode an inconsistency ends the run.
  QAbstractItemModelTester tester(board.columns(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  // T2 at position 0 goes before T1 at position 1, although it is answered second. T4 has status
  // 9, which the project does not have, and it appears in no column, not even "No Status".
  ASSERT_NO_FATAL_FAILURE(openBoard({task(1, 1, 1), task(2, 1, 0), task(3, std::nullopt), task(4, 9)}));
  EXPECT_EQ(columns(), (QStringList{"No Status: T3", "Pending: T2 T1", "Done: "}));
  const KanbanColumnRow& pending = board.columns()->rows()[1];
  EXPECT_EQ(pending.statusId, 1);
  EXPECT_EQ(pending.color, QRgb(0xFFFFC107));
  EXPECT_EQ(pending.count, 2);
  EXPECT_EQ(board.columns()->rows()[0].statusId, std::nullopt);
  EXPECT_EQ(pending.cards->rows()[0].entranceKey(), "todo-2-1");
  EXPECT_EQ(board.columns()->rows()[0].cards->rows()[0].entranceKey(), "todo-3-null");
}

TEST_F(KanbanBoardModelTest, NothingLoadsWhileNoProjectIsActiveAndTheBoardFollowsTheProject) {
  board.setScope(scope);
  QCoreApplication::processEvents();
  EXPECT_TRUE(repository.listQueries.empty());
  // Having no project counts as still loading, neither an error nor an empty loaded board.
  EXPECT_EQ(board.status(), LoadStatus::Loading);

  // Restored late, the project loads the board.
  await(activeProject->setActiveProject(home));
  ASSERT_EQ(repository.listQueries.size(), 1u);
  repository.lists.back().answer({task(1, 1)});
  QCoreApplication::processEvents();
  EXPECT_EQ(columns(), (QStringList{"No Status: ", "Pending: T1", "Done: "}));

  // Another project: its statuses come before its tasks, but never stand over Home's tasks, nor Home's over its.
  const Project work = projects.add("Work");
  // Replaced before the project changes, so that the switch finds Work's statuses already in
  // place.
  repository.statuses = {{5, "Backlog", 0xFF9E9E9E, work.id}};
  QStringList seen;
  // Records the columns at each change signal, because a mixture of two projects could be brief
  // and gone from the final state.
  QObject::connect(&board, &KanbanBoardModel::boardChanged, &board, [&] { seen << columns().join(" | "); });
  await(activeProject->setActiveProject(work));
  QCoreApplication::processEvents();
  EXPECT_EQ(board.status(), LoadStatus::Loading);
  EXPECT_EQ(repository.listQueries.back().projectId, work.id);
  repository.lists.back().answer({task(8, 5, 0, work.id), task(9, std::nullopt, 0, work.id)});
  QCoreApplication::processEvents();
  EXPECT_EQ(columns(), (QStringList{"No Status: T9", "Backlog: T8"}));
  // A snapshot may show Home's names, Work's names or neither, but not both.
  for (const QString& shown : seen) {
    const bool homes = shown.contains("Pending") || shown.contains("T1");
    const bool works = shown.contains("Backlog") || shown.contains("T8") || shown.contains("T9");
    EXPECT_FALSE(homes && works) << shown.toStdString();
  }

  await(activeProject->clearActiveProject());
  EXPECT_EQ(board.status(), LoadStatus::Loading);
  // Clearing the project also removes Work's columns, so no tasks stay on show without an active
  // project.
  EXPECT_TRUE(board.columns()->rows().empty());
}

TEST_F(KanbanBoardModelTest, AFailedLoadShowsItsTextAndNoColumns) {
  await(activeProject->setActiveProject(home));
  board.setScope(scope);
  QCoreApplication::processEvents();
  repository.lists.back().fail("database disk image is malformed");
  QCoreApplication::processEvents();
  EXPECT_EQ(board.status(), LoadStatus::Error);
  EXPECT_EQ(board.errorText(), "database disk image is malformed");
  EXPECT_TRUE(board.columns()->rows().empty());
}

TEST_F(KanbanBoardModelTest, ADropStoresTheTargetColumnsWholeOrderAndTheCardsMoveWithTheEvents) {
  std::vector<Todo> all{task(1, 1, 0), task(2, 1, 1), task(3, 1, 2), task(10, 2, 0), task(11, 2, 1)};
  ASSERT_NO_FATAL_FAILURE(openBoard(all));
  // T1 released over T11 of Done.
  board.drop(2, 1, 1);
  // The arguments of drop are the target column's index, the row in it and the task's id. Column 2
  // is Done, after "No Status" and Pending, so T1 dropped at row 1 of {10, 11} stores {10, 1, 11}
  // under status 2.
  ASSERT_EQ(repository.moves.size(), 1u);
  EXPECT_EQ(repository.moves.back(), (ScriptedTodoRepository::Move{2, {10, 1, 11}}));
  EXPECT_EQ(columns(), (QStringList{"No Status: ", "Pending: T1 T2 T3", "Done: T10 T11"}))
      << "nothing moves before the write's events";

  // Loading has already arranged the board, so only the difference from this count says what the
  // move cost.
  const int rebuilds = board.rebuilds();
  announceMove(all, 2, {10, 1, 11});
  // T2 and T3 keep their positions 1 and 2, as only the target column's tasks are announced; the
  // gap at 0 does not disturb their order.
  EXPECT_EQ(columns(), (QStringList{"No Status: ", "Pending: T2 T3", "Done: T10 T1 T11"}));
  EXPECT_EQ(board.rebuilds(), rebuilds + 1) << "three update events, one rebuild";

  // Released over "No Status" (an empty column): it loses its status and is that column's only task.
  board.drop(0, -1, 2);
  // Row -1 means that no card lay under the release, so the task goes to the end of the column.
  EXPECT_EQ(repository.moves.back(), (ScriptedTodoRepository::Move{std::nullopt, {2}}));
  // Released over the free part of its own column: last.
  board.drop(2, -1, 10);
  // Done holds {10, 1, 11} by now; T10 is taken out before it is added at the end, giving {1, 11,
  // 10} without a duplicate.
  EXPECT_EQ(repository.moves.back(), (ScriptedTodoRepository::Move{2, {1, 11, 10}}));
}

// An agent's rename of one task costs its card, not a board: the cards of tasks that keep their column and place
// are replaced where they stand; any other change arranges the board again.
TEST_F(KanbanBoardModelTest, AnUpdateInPlaceReplacesTheCardWithoutArrangingTheBoard) {
  struct Case {
    const char* name;
    Todo changed;
    QStringList after;
    // Rebuilds caused by the update alone, not counting those of the load.
    int rebuilds;
  };
  // Same status, position and project as the loaded T2, so only the title differs. Each of the
  // next three changes one of those: status 2 puts it after T10, position 5 puts it after T3 at 2,
  // and project 7 takes it off the board.
  Todo renamed = task(2, 1, 1);
  renamed.title = "Renamed";
  Todo moved = task(2, 2, 1);
  Todo reordered = task(2, 1, 5);
  Todo elsewhere = task(2, 1, 1, 7);
  const std::vector<Case> cases{
      {"renamed", renamed, {"No Status: ", "Pending: T1 Renamed T3", "Done: T10"}, 0},
      {"to another column", moved, {"No Status: ", "Pending: T1 T3", "Done: T10 T2"}, 1},
      {"to another place", reordered, {"No Status: ", "Pending: T1 T3 T2", "Done: T10"}, 1},
      {"to another project", elsewhere, {"No Status: ", "Pending: T1 T3", "Done: T10"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new board per case starts from the same four tasks, so no case sees the update of another.
    KanbanBoardModel fresh;
    // Emptied so that the check and the answer below concern this board's request and not one left
    // by an earlier case.
    repository.lists.clear();
    repository.listQueries.clear();
    await(activeProject->setActiveProject(home));
    fresh.setScope(scope);
    QCoreApplication::processEvents();
    ASSERT_FALSE(repository.lists.empty());
    repository.lists.back().answer({task(1, 1, 0), task(2, 1, 1), task(3, 1, 2), task(10, 2, 0)});
    QCoreApplication::processEvents();
    ASSERT_EQ(fresh.status(), LoadStatus::Loaded);
    const int rebuilds = fresh.rebuilds();
    repository.announce(TodoRepositoryUpdateEvent{c.changed});
    QCoreApplication::processEvents();
    EXPECT_EQ(columnsOf(fresh), c.after);
    EXPECT_EQ(fresh.rebuilds() - rebuilds, c.rebuilds);
  }
}

TEST_F(KanbanBoardModelTest, AFailedMoveSaysSoAndKeepsTheStoredOrder) {
  ASSERT_NO_FATAL_FAILURE(openBoard({task(1, 1, 0), task(2, 1, 1)}));
  // The repository's own wording must not reach the user: the board shows a general message in its
  // place.
  repository.writeError = "Status 1 belongs to another project";
  QSignalSpy errors(&board, &KanbanBoardModel::moveErrorChanged);
  board.drop(1, 0, 2);
  QCoreApplication::processEvents();
  EXPECT_EQ(board.moveError(), "The task could not be saved. Try again.");
  // The drop asked for T2 above T1, but a failed write announces no events, so the cards have not
  // moved.
  EXPECT_EQ(columns(), (QStringList{"No Status: ", "Pending: T1 T2", "Done: "}));

  repository.writeError.reset();
  board.drop(1, 0, 2);
  // Read without running the event loop, so the old message must be gone as soon as drop returns.
  EXPECT_EQ(board.moveError(), "") << "the next move clears it";
  // One signal when the message appeared and one when it was cleared.
  EXPECT_EQ(errors.size(), 2);

  // With the other error reset, this is the only cause of failure, and it has a message of its
  // own.
  repository.diskFull = true;
  board.drop(1, 0, 2);
  QCoreApplication::processEvents();
  EXPECT_EQ(board.moveError(), "The disk is full. Free up some space, then try again.");
}

TEST_F(KanbanBoardModelTest, KeyboardMovesTakeTheSameWayAsADrop) {
  ASSERT_NO_FATAL_FAILURE(openBoard({task(1, 1, 0), task(2, 1, 1), task(3, 1, 2), task(10, 2, 0)}));
  struct Case {
    const char* name;
    qint64 todoId;
    int columnStep;
    int rowStep;
    // Holds nullopt where the key press must be refused: moveByKey returns false and nothing is
    // written.
    std::optional<ScriptedTodoRepository::Move> move;
  };
  // No events are announced between cases, so each starts from Pending {1, 2, 3} and Done {10}.
  // Down takes T1 from row 0 to row 1, giving {2, 1, 3}; right takes T2 from row 1 of Pending to
  // row 1 of Done, giving {10, 2}.
  const std::vector<Case> cases{
      {"down", 1, 0, 1, ScriptedTodoRepository::Move{1, {2, 1, 3}}},
      {"up", 3, 0, -1, ScriptedTodoRepository::Move{1, {1, 3, 2}}},
      {"right keeps its row where it can", 2, 1, 0, ScriptedTodoRepository::Move{2, {10, 2}}},
      {"left into No Status", 1, -1, 0, ScriptedTodoRepository::Move{std::nullopt, {1}}},
      {"not above the first", 1, 0, -1, std::nullopt},
      {"not below the last", 3, 0, 1, std::nullopt},
      {"not right of the last column", 10, 1, 0, std::nullopt},
      {"not a task of the board", 99, 1, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    // Emptied per case, so that a refused move can be told by an empty list.
    repository.moves.clear();
    EXPECT_EQ(board.moveByKey(c.todoId, c.columnStep, c.rowStep), c.move.has_value()) << c.name;
    if (c.move) {
      ASSERT_EQ(repository.moves.size(), 1u) << c.name;
      EXPECT_EQ(repository.moves.back(), *c.move) << c.name;
    } else {
      EXPECT_TRUE(repository.moves.empty()) << c.name;
    }
  }
}

TEST_F(KanbanBoardModelTest, AnAgentsTaskOfAnotherProjectNeverJoinsTheBoard) {
  ASSERT_NO_FATAL_FAILURE(openBoard({task(1, 1)}));
  // Status 1 is also Pending's id, so the project alone keeps this task out; the next one, without
  // a status, would otherwise land under "No Status".
  repository.announce(TodoRepositoryAddEvent{task(2, 1, 0, 2)});
  repository.announce(TodoRepositoryAddEvent{task(3, std::nullopt, 0, 2)});
  // A task of the board's own project, whose arrival in Done shows that the events were applied
  // and the other two left out.
  repository.announce(TodoRepositoryAddEvent{task(4, 2, 5)});
  QCoreApplication::processEvents();
  EXPECT_EQ(columns(), (QStringList{"No Status: ", "Pending: T1", "Done: T4"}));
}

}  // namespace
}  // namespace vellora::test
