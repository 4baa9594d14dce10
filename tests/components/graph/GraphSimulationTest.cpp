#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "components/graph/GraphSimulation.h"

using namespace vellora;

namespace {

GraphNodePtr nodeAt(double x, double y, const QString& id = {}) {
  auto node = std::make_shared<GraphNode>();
  node->id = id;
  node->position = {x, y};
  return node;
}

struct RandomGraph {
  std::uint64_t seed;
  int nodes;
  // The side of the square the nodes start in; small squares crowd them into overlaps.
  double spread;
  // How many nodes start on top of another one.
  int coincident;
  bool pinFirst;
};

// A seeded random tree with about two extra edges per node.
GraphSimulation build(const RandomGraph& graph, GraphSimulation::PairSearch search) {
  std::mt19937_64 engine(graph.seed);
  std::uniform_real_distribution<double> place(-graph.spread / 2, graph.spread / 2);
  GraphSimulation simulation;
  simulation.random = seededGraphRandom(graph.seed + 1);
  simulation.pairSearch = search;
  for (int i = 0; i < graph.nodes; ++i) {
    GraphNodePtr node = i < graph.coincident && i > 0
                            ? nodeAt(simulation.nodes[0]->position.dx, simulation.nodes[0]->position.dy)
                            : nodeAt(place(engine), place(engine));
    simulation.nodes.push_back(node);
    if (i > 0) {
      std::uniform_int_distribution<int> parent(0, i - 1);
      simulation.edges.push_back({simulation.nodes[std::size_t(parent(engine))], node});
    }
  }
  std::uniform_int_distribution<int> any(0, graph.nodes - 1);
  for (int e = 0; e < 2 * graph.nodes; ++e)
    simulation.edges.push_back(
        {simulation.nodes[std::size_t(any(engine))], simulation.nodes[std::size_t(any(engine))]});
  if (graph.pinFirst) simulation.nodes[0]->pinned = true;
  return simulation;
}

TEST(GraphSimulationTest, CoolsToRestInThreeHundredStepsAndThenChangesNothing) {
  for (const bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "no nodes" : "three nodes");
    GraphSimulation simulation;
    simulation.random = seededGraphRandom(7);
    if (!empty) {
      simulation.nodes = {nodeAt(0, 0), nodeAt(100, 0), nodeAt(0, 100)};
      simulation.edges = {{simulation.nodes[0], simulation.nodes[1]}};
    }
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(simulation.tick()) << "step " << i;
    EXPECT_LT(simulation.alpha, GraphSimulation::kRestAlpha);
    std::vector<GraphVector> before;
    for (const GraphNodePtr& node : simulation.nodes) before.push_back(node->position);
    EXPECT_FALSE(simulation.tick());
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(simulation.nodes[i]->position, before[i]);
    simulation.reheat(0.3);
    EXPECT_DOUBLE_EQ(simulation.alpha, 0.3);
    EXPECT_TRUE(simulation.tick());
  }
}

// The grid must find every pair that the plain loop pushes, and in the loop's order, so that the random draws and
// the in-place pushes happen alike: the two searches give the same layout.
TEST(GraphSimulationTest, GridGivesThePairLoopsLayout) {
  const RandomGraph graphs[] = {
      {1, 120, 3000, 0, false},  // sparse: repulsion across cells
      {2, 200, 400, 0, false},   // crowded: overlaps push nodes across cells during a pass
      {3, 150, 120, 6, false},   // a heap with coincident nodes: jitter draws
      {4, 90, 800, 0, true},     // a pinned node: no recentring, one-sided pushes
      {5, 60, 5000, 3, false},   // nodes at the canvas edge: clamping
  };
  for (const RandomGraph& graph : graphs) {
    SCOPED_TRACE(graph.seed);
    GraphSimulation grid = build(graph, GraphSimulation::PairSearch::grid);
    GraphSimulation loop = build(graph, GraphSimulation::PairSearch::allPairs);
    for (int step = 0; step < 50; ++step) {
      grid.tick();
      loop.tick();
    }
    double worst = 0;
    for (std::size_t i = 0; i < grid.nodes.size(); ++i) {
      worst = std::max(worst, std::abs(grid.nodes[i]->position.dx - loop.nodes[i]->position.dx));
      worst = std::max(worst, std::abs(grid.nodes[i]->position.dy - loop.nodes[i]->position.dy));
    }
    EXPECT_LT(worst, 1e-9);
  }
}

TEST(GraphSimulationTest, SeparatesCoincidentNodesToTheOverlapDistance) {
  GraphSimulation simulation;
  simulation.random = seededGraphRandom(11);
  simulation.nodes = {nodeAt(10, 10), nodeAt(10, 10)};
  ASSERT_TRUE(simulation.tick());
  const double distance = (simulation.nodes[1]->position - simulation.nodes[0]->position).length();
  // The sideways share of up to 20 % makes the push a little longer than the gap.
  EXPECT_GE(distance, 66 - 1e-6);
  EXPECT_LE(distance, 66 * std::sqrt(1 + 0.2 * 0.2) + 1e-6);
}

TEST(GraphSimulationTest, NeverProducesValuesThatAreNotFinite) {
  // Jitter of exactly (0, 0): coincident nodes with an edge between them and no direction to push or pull along.
  GraphSimulation still;
  still.random = [] { return 0.5; };
  still.nodes = {nodeAt(0, 0), nodeAt(0, 0), nodeAt(5000, -9000)};
  still.edges = {{still.nodes[0], still.nodes[1]}, {still.nodes[1], still.nodes[1]}};
  // A node handed in with a position that is not finite.
  GraphSimulation broken;
  broken.random = seededGraphRandom(3);
  broken.nodes = {nodeAt(std::nan(""), 0), nodeAt(0, 0), nodeAt(30, 0)};
  broken.nodes[1]->velocity = {INFINITY, 0};
  for (GraphSimulation* simulation : {&still, &broken}) {
    for (int i = 0; i < 5; ++i) simulation->tick();
    for (const GraphNodePtr& node : simulation->nodes) {
      EXPECT_TRUE(node->position.isFinite() && node->velocity.isFinite()) << node->position.dx;
      EXPECT_LE(std::abs(node->position.dx), 2500);
      EXPECT_LE(std::abs(node->position.dy), 2500);
    }
  }
}

TEST(GraphSimulationTest, APinnedNodeStaysAndTheCloudIsNotRecentred) {
  GraphSimulation simulation;
  simulation.random = seededGraphRandom(5);
  simulation.nodes = {nodeAt(400, 400), nodeAt(420, 400), nodeAt(900, 900)};
  simulation.nodes[0]->pinned = true;
  simulation.nodes[0]->velocity = {5, 5};
  simulation.tick();
  EXPECT_EQ(simulation.nodes[0]->position, (GraphVector{400, 400}));
  EXPECT_EQ(simulation.nodes[0]->velocity, (GraphVector{}));
  // The neighbour was pushed the whole overlap away from the pinned node.
  EXPECT_GE((simulation.nodes[1]->position - simulation.nodes[0]->position).length(), 66 - 1e-6);
}

}  // namespace
