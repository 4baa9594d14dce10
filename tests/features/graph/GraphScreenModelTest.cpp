/*
 * Checks the settings page's working copies of the four forces on their own, and the page's model
 * that turns a repository's tasks and relations into the nodes and edges of a GraphController. The
 * fixture's open() makes the project active, hands over the scope and answers the one list read. A
 * test then announces repository events or answers held reads, and calls drain() before it looks
 * at the graph. No view takes part, so a test that wants the layout to move calls step() itself.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <functional>

#include "TaskRow.h"
#include "TestHelpers.h"
#include "fakes/TaskStatesScope.h"
#include "features/graph/presentation/GraphScreenModel.h"
#include "features/graph/presentation/GraphSettingsModel.h"
#include "features/todo/notifiers/TodoStatusesProvider.h"

namespace vellora::test {
namespace {

// ---- The settings page's working copies.

TEST(GraphSettingsModelTest, SlidersShowTheForcesShareOfTheirRange) {
  GraphSettingsModel settings;
  EXPECT_EQ(settings.positions(), (QList<int>{6, 4, 50, 26}));
  struct Case {
    GraphSettingsModel::Force force;
    double position;
    double value;
  } const cases[] = {
      {GraphSettingsModel::CenterForce, 100, 0.005}, {GraphSettingsModel::RepealForce, 0, 0.1},
      {GraphSettingsModel::RepealForce, 50, 10.05},  {GraphSettingsModel::LinkForce, 33, 0.099},
      {GraphSettingsModel::LinkDistance, 120, 500},  // past the end: clamped
  };
  // A position is a percentage of the force's range. Repulsion runs from 0.1 to 20, so 50 gives
  // 0.1 + 0.5 × 19.9 = 10.05; link strength runs from 0 to 0.3, so 33 gives 0.099.
  for (const Case& c : cases) {
    settings.moveSlider(c.force, c.position);
    EXPECT_NEAR(settings.value(c.force), c.value, 1e-12) << int(c.force) << " at " << c.position;
  }
  // A value outside its range stands at the nearest end; an untouched one keeps its exact value.
  EXPECT_EQ(GraphSettingsModel::positionOf(40, 0.1, 20), 100);
  EXPECT_EQ(GraphSettingsModel::positionOf(-1, 0, 0.3), 0);
  GraphSettingsModel exact;
  // The nearest whole position for 0.8123 is 4, which stands for 0.896. Reading the value back
  // from the slider would therefore change a force nobody moved.
  exact.setResult({.repulsion = 0.8123});
  EXPECT_DOUBLE_EQ(exact.result().repulsion, 0.8123);
}

TEST(GraphSettingsModelTest, ResetRestoresTheDefaultsWithoutClosing) {
  GraphSettingsModel settings;
  settings.setResult({.showLabels = true,
                      .centerForce = 0.004,
                      .repulsion = 12,
                      .linkStrength = 0.01,
                      .linkDistance = 400,
                      .colorMode = GraphColorMode::Priority});
  // Attached after setResult, so that the one signal counted below is the reset's own.
  QSignalSpy changed(&settings, &GraphSettingsModel::changed);
  settings.reset();
  EXPECT_EQ(changed.count(), 1);
  // Comparing with a default-built result ties the reset to the struct's own defaults, so a field
  // added later is covered too.
  EXPECT_EQ(settings.result(), GraphSettingsResult{});
  EXPECT_EQ(settings.result().colorMode, GraphColorMode::Status);
}

// ---- The page's model over a scripted repository, project "Home" active.

class GraphScreenModelTest : public ::testing::Test, protected TaskStatesScope {
 protected:
  // An empty status means the task has none. Every task made here belongs to project 1, the
  // project of the statuses that open() sets.
  static Todo task(std::int64_t id, std::optional<std::int64_t> status = {},
                   TodoPriority priority = TodoPriority::low) {
    return test::TaskRow(id).inStatus(status).withPriority(priority).inProject(1);
  }
  void open(std::vector<Todo> todos) {
    // Set before the project and the scope, so that whichever of them starts the status read finds
    // the list in place.
    repository.statuses = {{.id = 1, .name = "Open", .color = 0xFF112233, .projectId = 1},
                           {.id = 2, .name = "Done", .color = 0xFF445566, .projectId = 1}};
    await(activeProject->setActiveProject(home));
    page.setScope(scope);
    QCoreApplication::processEvents();
    // A second list read at this point would mean the page loads twice on opening, and back()
    // would then answer just one of them.
    ASSERT_EQ(repository.lists.size(), 1u);
    repository.lists.back().answer(std::move(todos));
    drain();
  }
  GraphController& graph() { return *page.controller(); }
  // Runs the event loop until the answers and the updates they queue have all been taken in.
  static void drain() {
    // One pass is not enough: an answer taken in during one pass can queue an update, and that
    // update can start a relation read whose answer needs a later pass.
    for (int i = 0; i < 8; ++i) QCoreApplication::processEvents();
  }

  // As a member of the derived class it is destroyed before the TaskStatesScope base, so it goes
  // before anything that base holds.
  GraphScreenModel page;
};

TEST_F(GraphScreenModelTest, ShowsTheActiveProjectsTasksAndTheirRelations) {
  // No task 99 is loaded, so the third relation has no node to end at and two edges remain.
  repository.relations = {{1, 2}, {2, 3}, {3, 99}};
  // Task 3 names a status that is not in the list and task 4 has none; both must come out grey.
  open({task(1, 1), task(2, 2), task(3, 7), task(4)});
  ASSERT_EQ(repository.listQueries.size(), 1u);
  EXPECT_EQ(repository.listQueries[0], GetAllTodosParams{.projectId = home.id});
  ASSERT_EQ(graph().nodesById().size(), 4u);
  const auto& edges = graph().simulation().edges;
  ASSERT_EQ(edges.size(), 2u);
  EXPECT_EQ(edges[0].source->id, "1");
  EXPECT_EQ(edges[0].target->id, "2");
  EXPECT_EQ(graph().node("2")->data.toLongLong(), 2);
  // Status colours; an unknown status and none are grey.
  EXPECT_EQ(graph().node("1")->color, 0xFF112233u);
  EXPECT_EQ(graph().node("2")->color, 0xFF445566u);
  EXPECT_EQ(graph().node("3")->color, 0xFF888888u);
  EXPECT_EQ(graph().node("4")->color, 0xFF888888u);
}

TEST_F(GraphScreenModelTest, AnEditRedrawsInPlaceAndOnlyANewTaskReheats) {
  repository.relations = {{1, 2}};
  open({task(1, 1), task(2, 1)});
  // Steps the layout by hand until it has cooled down; the assertion after it confirms that 400
  // steps were enough.
  for (int i = 0; i < 400; ++i) graph().step();
  ASSERT_TRUE(graph().idle());
  // Kept to compare identity as well as content: a graph built anew would hold another object
  // under the same id and lose the node's place.
  const GraphNodePtr first = graph().node("1");
  const GraphVector place = first->position;
  QSignalSpy changed(&graph(), &GraphController::changed);

  Todo renamed = task(1, 2);
  renamed.title = "Renamed";
  repository.announce(TodoRepositoryUpdateEvent{renamed});
  drain();
  EXPECT_EQ(graph().node("1"), first);
  EXPECT_EQ(first->label, "Renamed");
  EXPECT_EQ(first->color, 0xFF445566u);
  EXPECT_EQ(first->position, place);
  // An edit must not set the layout moving again, yet at least one changed signal is needed for
  // the new label and colour to be drawn.
  EXPECT_TRUE(graph().idle());
  EXPECT_GE(changed.count(), 1);

  repository.announce(TodoRepositoryAddEvent{task(5)});
  drain();
  EXPECT_EQ(graph().nodesById().size(), 3u);
  EXPECT_FALSE(graph().idle());
  // The layout is warm again but has not been stepped, so adding a node by itself must leave the
  // others where they were.
  EXPECT_EQ(graph().node("1")->position, place);
}

TEST_F(GraphScreenModelTest, ABurstOfChangesInOneTurnCostsOneGraphUpdateAndOneRelationRead) {
  struct Case {
    const char* name;
    bool added;  // new tasks rather than renamed ones
  } const cases[] = {{"50 renames", false}, {"50 new tasks", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a page of its own and starts from an empty graph; the fixture's page is not
    // given a scope in this test.
    GraphScreenModel burstPage;
    repository.statuses = {{.id = 2, .name = "Done", .color = 0xFF445566, .projectId = 1}};
    repository.relations = {{1, 2}};
    // Drops the reads of the case before, so that back() below is a read of this page.
    repository.lists.clear();
    await(activeProject->setActiveProject(home));
    burstPage.setScope(scope);
    drain();
    ASSERT_FALSE(repository.lists.empty());
    std::vector<Todo> tasks;
    // Status 1 is missing from this case's list, so the nodes start grey and the colour checked at
    // the end can come only from the burst.
    for (int id = 1; id <= 50; ++id) tasks.push_back(task(id, 1));
    repository.lists.back().answer(tasks);
    drain();
    GraphController& burstGraph = *burstPage.controller();
    ASSERT_EQ(burstGraph.nodesById().size(), 50u);
    // The counter runs on through both cases, so only its difference counts.
    const int readsBefore = repository.relationReads;
    QSignalSpy changed(&burstGraph, &GraphController::changed);

    // As an agent's 50 quick writes arrive: one event each, within one turn of the event loop.
    for (int i = 0; i < 50; ++i) {
      // Renames go to the loaded ids 1 to 50, new tasks get 100 to 149. The last write, i = 49,
      // therefore lands on node 50 or 149.
      Todo todo = task(c.added ? 100 + i : i + 1, 2);
      todo.title = QStringLiteral("Written %1").arg(i);
      if (c.added)
        repository.announce(TodoRepositoryAddEvent{todo});
      else
        repository.announce(TodoRepositoryUpdateEvent{todo});
    }
    drain();
    EXPECT_EQ(repository.relationReads - readsBefore, 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(burstGraph.nodesById().size(), c.added ? 100u : 50u);
    const GraphNodePtr last = burstGraph.node(c.added ? "149" : "50");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->label, "Written 49");
    EXPECT_EQ(last->color, 0xFF445566u);
  }
}

TEST_F(GraphScreenModelTest, ChangesDuringARelationReadAskForOneMoreReadAfterIt) {
  repository.relations = {{1, 2}};
  open({task(1, 1), task(2, 1), task(3, 1)});
  drain();
  ASSERT_EQ(graph().simulation().edges.size(), 1u);
  // From here a relation read waits in relationLoads until the test answers it.
  repository.holdRelations = true;
  const int readsBefore = repository.relationReads;

  repository.announce(TodoRepositoryUpdateEvent{task(1, 2)});
  drain();
  ASSERT_EQ(repository.relationReads - readsBefore, 1);
  // Three more turns of writes while that read runs: none starts a read of its own.
  for (int turn = 0; turn < 3; ++turn) {
    repository.announce(TodoRepositoryUpdateEvent{task(2, 2)});
    drain();
  }
  EXPECT_EQ(repository.relationReads - readsBefore, 1);
  // The first read answers from before the writes; the one after it sees the new relation.
  ASSERT_EQ(repository.relationLoads.size(), 1u);
  repository.relationLoads.front().answer({{1, 2}});
  repository.relationLoads.pop_front();
  drain();
  // Answering the first read starts exactly one more, although three turns of writes came in
  // meanwhile.
  EXPECT_EQ(repository.relationReads - readsBefore, 2);
  ASSERT_EQ(repository.relationLoads.size(), 1u);
  repository.relationLoads.front().answer({{1, 2}, {2, 3}});
  repository.relationLoads.pop_front();
  drain();
  // The second answer leaves nothing outstanding, so no third read follows.
  EXPECT_EQ(repository.relationReads - readsBefore, 2);
  EXPECT_EQ(graph().simulation().edges.size(), 2u);
}

// While the statuses are read again, and after that read failed, the nodes keep the colours of the statuses
// last read: an edit or a new task is coloured by them too, and only statuses read anew change the colours.
TEST_F(GraphScreenModelTest, NodesKeepTheLastStatusColoursWhileTheStatusesReloadOrFail) {
  open({task(1, 1), task(2, 2)});
  ASSERT_EQ(graph().node("2")->color, 0xFF445566u);
  TodoStatusesNotifier& statuses = scope.read(todoStatusesNotifierProvider);
  repository.holdStatuses = true;
  // Not awaited: the read is held, and the steps below happen while it is still open.
  statuses.loadStatuses(home.id);
  drain();
  ASSERT_EQ(repository.statusLoads.size(), 1u);

  struct Step {
    const char* name;
    std::function<void()> act;
  };
  // The steps run in this order and build on each other; the failure ends the read that the first
  // two ran beside.
  const Step steps[] = {
      {"a rename while they are read", [&] { repository.announce(TodoRepositoryUpdateEvent{task(1, 1)}); }},
      {"a new task while they are read", [&] { repository.announce(TodoRepositoryAddEvent{task(3, 2)}); }},
      {"the read fails", [&] { repository.statusLoads.back().fail("disk I/O error"); }},
      {"an edit after the failure", [&] { repository.announce(TodoRepositoryUpdateEvent{task(2, 2)}); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    drain();
    EXPECT_EQ(graph().node("1")->color, 0xFF112233u);
    EXPECT_EQ(graph().node("2")->color, 0xFF445566u);
    // Node 3 exists only from the second step on; before that the lookup gives null.
    if (const GraphNodePtr added = graph().node("3")) {
      EXPECT_EQ(added->color, 0xFF445566u);
    }
  }

  repository.holdStatuses = false;
  // Status 1 is left out and status 2 gets a new colour, so one reload shows both a lost status
  // and a changed one.
  repository.statuses = {{.id = 2, .name = "Done", .color = 0xFF00AA00, .projectId = 1}};
  statuses.loadStatuses(home.id);
  drain();
  EXPECT_EQ(graph().node("1")->color, GraphScreenModel::kNoStatusColor) << "its status is gone";
  EXPECT_EQ(graph().node("3")->color, 0xFF00AA00u);
}

TEST_F(GraphScreenModelTest, SettingsApplyTheForcesThenRecolourByPriority) {
  // All three share one status, so different colours afterwards can come only from the priorities.
  open({task(1, 1, TodoPriority::high), task(2, 1, TodoPriority::medium), task(3, 1, TodoPriority::low)});
  // Nearly cold, so that the value of 1 after the settings shows the layout was warmed up again.
  graph().simulation().alpha = 0.0001;
  page.applySettings({.showLabels = true,
                      .centerForce = 0.001,
                      .repulsion = 2,
                      .linkStrength = 0.2,
                      .linkDistance = 200,
                      .colorMode = GraphColorMode::Priority});
  EXPECT_DOUBLE_EQ(graph().simulation().alpha, 1);
  EXPECT_EQ(page.settings().linkDistance, 200);
  EXPECT_TRUE(page.showLabels());
  EXPECT_EQ(graph().node("1")->color, 0xFFE63946u);
  EXPECT_EQ(graph().node("2")->color, 0xFFF77F00u);
  EXPECT_EQ(graph().node("3")->color, 0xFF06D6A0u);
}

TEST_F(GraphScreenModelTest, RefreshWithoutAnActiveProjectLoadsNothing) {
  page.setScope(scope);
  QCoreApplication::processEvents();
  // An explicit refresh must hold back just as the opening did, since there is no project to ask
  // for.
  page.refresh();
  QCoreApplication::processEvents();
  EXPECT_TRUE(repository.listQueries.empty());
  EXPECT_TRUE(graph().nodesById().isEmpty());
}

}  // namespace
}  // namespace vellora::test
