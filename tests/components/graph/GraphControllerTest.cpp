#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <random>

#include "components/graph/GraphController.h"

using namespace vellora;

namespace {

std::vector<GraphNodePtr> freshNodes(std::initializer_list<const char*> ids) {
  std::vector<GraphNodePtr> nodes;
  for (const char* id : ids) {
    auto node = std::make_shared<GraphNode>();
    node->id = QString::fromLatin1(id);
    node->label = node->id;
    nodes.push_back(node);
  }
  return nodes;
}

std::vector<GraphNodePtr> freshNodes(int count) {
  std::vector<GraphNodePtr> nodes;
  for (int i = 0; i < count; ++i) {
    auto node = std::make_shared<GraphNode>();
    node->id = QString::number(i);
    nodes.push_back(node);
  }
  return nodes;
}

// Steps until nothing waits, growing in too.
void revealAll(GraphController& controller) {
  for (int i = 0; i < 10000 && !controller.pending().empty(); ++i) controller.step();
  for (int i = 0; i < 20; ++i) controller.step();
}

TEST(GraphControllerTest, SetGraphKeepsShownNodesAndQueuesTheOthers) {
  GraphController controller;
  controller.setRandom(seededGraphRandom(1));
  controller.simulation().random = seededGraphRandom(2);
  controller.setGraph(freshNodes({"a", "b"}), {{"a", "b"}});
  revealAll(controller);
  const GraphNodePtr oldA = controller.node("a");
  oldA->velocity = {3, 4};
  const GraphVector placeA = oldA->position;
  QSignalSpy changed(&controller, &GraphController::changed);
  controller.simulation().alpha = 0.01;

  std::vector<GraphNodePtr> next = freshNodes({"c", "a", "b"});
  next[1]->position = {999, 999};
  controller.setGraph(next, {{"a", "c"}, {"a", "missing"}, {"b", "a"}});
  EXPECT_EQ(changed.count(), 1);
  EXPECT_DOUBLE_EQ(controller.simulation().alpha, 1);
  // The new "a" took over the old one's layout; "c" waits.
  EXPECT_EQ(controller.node("a"), next[1]);
  EXPECT_EQ(next[1]->position, placeA);
  EXPECT_EQ(next[1]->velocity, (GraphVector{3, 4}));
  EXPECT_EQ(next[1]->reveal, 1);
  EXPECT_EQ(next[0]->reveal, 0);
  ASSERT_EQ(controller.pending().size(), 1u);
  EXPECT_EQ(controller.pending()[0], next[0]);
  // The shown nodes in the given order; the link to a missing id is gone.
  EXPECT_EQ(controller.simulation().nodes, (std::vector<GraphNodePtr>{next[1], next[2]}));
  ASSERT_EQ(controller.simulation().edges.size(), 2u);
  EXPECT_EQ(controller.simulation().edges[1].source, next[2]);

  // A node whose namesake was still waiting waits again.
  std::vector<GraphNodePtr> again = freshNodes({"c", "a", "b"});
  controller.setGraph(again, {});
  EXPECT_EQ(again[0]->reveal, 0);
  EXPECT_EQ(controller.pending().size(), 1u);
}

TEST(GraphControllerTest, RevealsOneNodeEverySevenFramesInASmallGraph) {
  GraphController controller;
  controller.setGraph(freshNodes(10), {});
  std::vector<int> frames;
  for (int frame = 1; frame <= 64; ++frame) {
    const std::size_t before = controller.pending().size();
    controller.step();
    if (controller.pending().size() < before) frames.push_back(frame);
  }
  EXPECT_EQ(frames, (std::vector<int>{1, 8, 15, 22, 29, 36, 43, 50, 57, 64}));
}

TEST(GraphControllerTest, RevealsNeighboursOfShownNodesFirstAndNearThem) {
  GraphController controller;
  controller.setRandom(seededGraphRandom(3));
  // "far" waits first but has no shown neighbour once "hub" is out; "leaf" does.
  controller.setGraph(freshNodes({"hub", "far", "leaf"}), {{"leaf", "hub"}});
  // Paused, so that the nodes stay where they came into view.
  controller.setPhysicsEnabled(false);
  controller.step();
  const GraphNodePtr hub = controller.node("hub");
  ASSERT_GT(hub->reveal, 0);
  EXPECT_LE(std::abs(hub->position.dx), 150);
  EXPECT_LE(std::abs(hub->position.dy), 150);
  for (int i = 0; i < 7; ++i) controller.step();
  const GraphNodePtr leaf = controller.node("leaf");
  ASSERT_GT(leaf->reveal, 0);
  EXPECT_EQ(controller.node("far")->reveal, 0);
  EXPECT_LE(std::abs(leaf->position.dx - hub->position.dx), 20);
  EXPECT_LE(std::abs(leaf->position.dy - hub->position.dy), 20);
}

// The order of the plain rule: the first waiting node with a shown neighbour, else the first waiting node.
std::vector<QString> naiveRevealOrder(const std::vector<QString>& ids, const std::vector<GraphLink>& links,
                                      int perBatch) {
  std::vector<QString> waiting = ids, order;
  std::set<QString> shown;
  while (!waiting.empty()) {
    for (int i = 0; i < perBatch && !waiting.empty(); ++i) {
      auto chosen = std::find_if(waiting.begin(), waiting.end(), [&](const QString& id) {
        return std::any_of(links.begin(), links.end(), [&](const GraphLink& l) {
          return (l.sourceId == id && shown.contains(l.targetId)) || (l.targetId == id && shown.contains(l.sourceId));
        });
      });
      if (chosen == waiting.end()) chosen = waiting.begin();
      order.push_back(*chosen);
      shown.insert(*chosen);
      waiting.erase(chosen);
    }
  }
  return order;
}

TEST(GraphControllerTest, RevealOrderFollowsTheFrontierRule) {
  for (const std::uint64_t seed : {1u, 2u, 3u}) {
    std::mt19937_64 engine(seed);
    const int n = 160;
    std::uniform_int_distribution<int> any(0, n - 1);
    std::vector<QString> ids;
    for (int i = 0; i < n; ++i) ids.push_back(QString::number(i));
    std::vector<GraphLink> links;
    for (int e = 0; e < n / 2; ++e) links.push_back({QString::number(any(engine)), QString::number(any(engine))});
    GraphController controller;
    controller.setGraph(freshNodes(n), links);
    std::vector<QString> order;
    while (!controller.pending().empty()) {
      const std::size_t shown = controller.simulation().nodes.size();
      controller.step();
      for (std::size_t i = shown; i < controller.simulation().nodes.size(); ++i)
        order.push_back(controller.simulation().nodes[i]->id);
    }
    // 160 nodes: three per batch.
    EXPECT_EQ(order, naiveRevealOrder(ids, links, 3)) << seed;
  }
}

TEST(GraphControllerTest, DragClampsPinsAndSurvivesAReplacedGraph) {
  GraphController controller;
  controller.setGraph(freshNodes({"a", "b"}), {{"a", "b"}});
  revealAll(controller);
  const GraphNodePtr held = controller.hitTest(controller.node("b")->position);
  ASSERT_EQ(held, controller.node("b"));
  controller.beginDrag(held);
  EXPECT_TRUE(held->pinned);
  EXPECT_DOUBLE_EQ(controller.simulation().alphaTarget, 0.3);
  controller.dragTo(held, {9000, -9000});
  EXPECT_EQ(held->position, (GraphVector{2500, -2500}));

  // A change elsewhere replaces the nodes while the pointer is down: the drag goes on with the new node.
  controller.setGraph(freshNodes({"a", "b", "c"}), {{"a", "b"}});
  const GraphNodePtr replaced = controller.node("b");
  EXPECT_TRUE(replaced->pinned);
  EXPECT_FALSE(controller.node("a")->pinned);
  controller.dragTo(held, {100, 200});
  EXPECT_EQ(replaced->position, (GraphVector{100, 200}));
  for (int i = 0; i < 400; ++i) controller.step();
  // Held near 0.3 while the pointer rests, so the others keep reacting.
  EXPECT_NEAR(controller.simulation().alpha, 0.3, 0.01);
  EXPECT_EQ(replaced->position, (GraphVector{100, 200}));
  controller.endDrag(held);
  EXPECT_FALSE(replaced->pinned);
  EXPECT_FALSE(held->pinned);
  EXPECT_EQ(controller.simulation().alphaTarget, 0);
  // Released, and replaced again: nothing is pinned for ever.
  controller.setGraph(freshNodes({"a", "b"}), {});
  EXPECT_FALSE(controller.node("b")->pinned);
}

TEST(GraphControllerTest, HitTestFindsTheTopMostNodeWithinItsRadius) {
  GraphController controller;
  controller.setGraph(freshNodes({"under", "over"}), {});
  revealAll(controller);
  controller.setPhysicsEnabled(false);
  controller.node("under")->position = {0, 0};
  controller.node("over")->position = {10, 0};
  EXPECT_EQ(controller.hitTest({5, 0}), controller.node("over"));
  EXPECT_EQ(controller.hitTest({-25, 0}), controller.node("under"));
  EXPECT_EQ(controller.hitTest({-25.01, 0}), nullptr);
}

TEST(GraphControllerTest, PauseFreezesTheLayoutAndResumingReheats) {
  GraphController controller;
  controller.setGraph(freshNodes(4), {{"0", "1"}});
  revealAll(controller);
  QSignalSpy changed(&controller, &GraphController::changed);
  controller.setPhysicsEnabled(false);
  controller.setPhysicsEnabled(false);
  EXPECT_EQ(changed.count(), 1);
  std::vector<GraphVector> before;
  for (const GraphNodePtr& node : controller.simulation().nodes) before.push_back(node->position);
  EXPECT_FALSE(controller.step());
  EXPECT_TRUE(controller.idle());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(controller.simulation().nodes[i]->position, before[i]);
  // New nodes still appear while paused, after the pause between batches.
  controller.setGraph(freshNodes(5), {});
  bool appeared = false;
  for (int i = 0; i < 8; ++i) appeared = controller.step() || appeared;
  EXPECT_TRUE(appeared);
  EXPECT_GT(controller.node("4")->reveal, 0);
  EXPECT_EQ(controller.node("0")->position, before[0]);
  controller.simulation().alpha = 0.1;
  controller.setPhysicsEnabled(true);
  EXPECT_DOUBLE_EQ(controller.simulation().alpha, 0.5);
}

TEST(GraphControllerTest, EveryForceSetterReheatsEvenWithTheSameValue) {
  GraphController controller;
  using Setter = void (GraphController::*)(double);
  const std::pair<Setter, double> setters[] = {{&GraphController::setCenterForce, 0.0003},
                                               {&GraphController::setRepulsion, 0.8},
                                               {&GraphController::setLinkStrength, 0.15},
                                               {&GraphController::setLinkDistance, 150}};
  for (const auto& [setter, value] : setters) {
    controller.simulation().alpha = 0.0001;
    QSignalSpy changed(&controller, &GraphController::changed);
    (controller.*setter)(value);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_DOUBLE_EQ(controller.simulation().alpha, 1);
  }
}

}  // namespace

namespace {

TEST(GraphControllerTest, AStepTooSlowForAFrameRunsOffTheUiThreadWithTheSameResult) {
  const auto make = [](GraphController& controller) {
    controller.setRandom(seededGraphRandom(4));
    controller.simulation().random = seededGraphRandom(5);
    std::vector<GraphLink> links;
    for (int i = 1; i < 30; ++i) links.push_back({QString::number(i / 2), QString::number(i)});
    controller.setGraph(freshNodes(30), links);
  };
  GraphController onUi, offUi;
  make(onUi);
  make(offUi);
  offUi.setFrameBudget(0);
  const auto waitForWorker = [&] { ASSERT_TRUE(QTest::qWaitFor([&] { return !offUi.stepInFlight(); }, 5000)); };
  for (int frame = 0; frame < 80; ++frame) {
    onUi.step();
    offUi.frame();
    EXPECT_TRUE(offUi.stepInFlight()) << frame;
    ASSERT_NO_FATAL_FAILURE(waitForWorker());
  }
  for (const GraphNodePtr& node : onUi.simulation().nodes)
    EXPECT_EQ(offUi.node(node->id)->position, node->position) << node->id.toStdString();
  EXPECT_EQ(offUi.simulation().alpha, onUi.simulation().alpha);

  // A node dragged while a step runs stays where the pointer put it.
  const GraphNodePtr held = offUi.node("3");
  offUi.frame();
  offUi.beginDrag(held);
  offUi.dragTo(held, {7, 7});
  ASSERT_NO_FATAL_FAILURE(waitForWorker());
  EXPECT_EQ(held->position, (GraphVector{7, 7}));
  offUi.endDrag(held);
}

}  // namespace
