#pragma once

#include <cstdint>
#include <vector>

#include "components/graph/GraphNode.h"
#include "components/graph/GraphRandom.h"

namespace vellora {

// One step of a force layout over shared node objects: pair repulsion with a cut-off, edge springs, a weak
// gravity towards the origin, recentring, damped movement, overlap separation and clamping to the canvas. The
// fields are the layout's state and tuning; the controller owns the simulation and edits them directly.
//
// Both pair forces are cut off (repulsion at 2.5 link distances, overlap at 66 px), so the pairs that can
// interact are found on a uniform grid of at least that cell size. The grid visits those pairs in the order of the
// plain loop over every pair (a before b, both ascending) and draws its random numbers in that order, so either
// search gives the same layout; `pairSearch` picks one (the plain loop is kept for comparison).
class GraphSimulation {
 public:
  enum class PairSearch { grid, allPairs };

  // The separation distance of two node centres and the radius nodes are drawn and hit with.
  static constexpr double kSeparation = 66;
  static constexpr double kNodeRadius = 25;
  // Alpha below which, with a target of 0, the layout is at rest.
  static constexpr double kRestAlpha = 0.001;

  GraphSimulation();

  // The nodes that take part, in drawing order; every node that has started to appear.
  std::vector<GraphNodePtr> nodes;
  // Every edge of the graph, including edges that touch nodes not shown yet.
  std::vector<GraphEdge> edges;
  // Half extent of the canvas; positions are clamped to −bounds … +bounds.
  GraphVector bounds{2500, 2500};
  double centerForce = 0.0003;
  double repulsion = 0.8;
  double linkStrength = 0.15;
  double linkDistance = 150;
  // The share of the gap to alphaTarget that alpha closes per step.
  double alphaDecay = 0.0228;
  double alpha = 1.0;
  double alphaTarget = 0.0;
  GraphRandom random;
  PairSearch pairSearch = PairSearch::grid;

  // One step; false, with nothing changed, while at rest.
  bool tick();
  // alpha becomes at least `value`; alphaTarget stays.
  void reheat(double value);
  [[nodiscard]] bool atRest() const { return alpha < kRestAlpha && alphaTarget == 0; }

 private:
  // The pairs within `radius` of each other as a uniform grid over the scratch positions, in cells of at
  // least that size (larger on a spread-out graph, so the grid stays small): a pair within the radius lies in
  // the same or neighbouring cells.
  struct Grid {
    double originX = 0, originY = 0, cell = 1;
    int columns = 1, rows = 1;
    std::vector<int> start;  // per cell, the first entry of `members`; one more for the end
    std::vector<int> members;
    std::vector<int> cellOf;
    // Per node, the entries of its cell's block in `block`, `blockX` and `blockY`: the nodes of the cell and of
    // its neighbours, ascending, and their positions.
    std::vector<int> blockBegin, blockEnd;
    std::vector<int> block;
    std::vector<double> blockX, blockY;
    std::size_t largestBlock = 0;
    void build(const std::vector<double>& x, const std::vector<double>& y, double radius);
  };

  // The same for the overlap passes, kept current while the pass moves nodes: each cell lists its nodes ascending.
  struct LiveGrid {
    double originX = 0, originY = 0, cell = 1, inverseCell = 1;
    int columns = 1, rows = 1;
    std::vector<std::vector<int>> cells;
    std::vector<int> cellOf;
    void build(const std::vector<double>& x, const std::vector<double>& y, double size);
    [[nodiscard]] int cellAt(double x, double y) const;
    void moved(int node, double x, double y);
    // The nodes above `after` in the cells around the cell of (px, py) whose squared distance from it is below
    // `reach2`, ascending.
    void near(double px, double py, int after, const std::vector<double>& x, const std::vector<double>& y,
              double reach2, std::vector<int>& out) const;
  };

  GraphVector jiggle();
  void load();
  void store();
  void applyRepulsion();
  // Pushes a and b apart, b by `dx`, `dy` from a; a's velocity is accumulated in `avx`, `avy`.
  void repulse(int a, int b, double dx, double dy, double& avx, double& avy);
  void applyLinks();
  void applyGravity();
  void recenter();
  void move();
  void separateOverlaps();
  // Pushes an overlapping pair apart in place; false when neither moved.
  bool separate(int a, int b);
  void clampToBounds();

  // Scratch copies of the nodes' state for one tick, by index into `nodes`.
  std::vector<double> x_, y_, vx_, vy_;
  std::vector<int> degree_;
  std::vector<char> pinned_;
  std::vector<std::pair<int, int>> springs_;
  Grid grid_;
  LiveGrid overlapGrid_;
  std::vector<int> candidates_;
  // The repulsion's terms of this step.
  double inverseCutoff_ = 0, repulsionStrength_ = 0;
  std::vector<int> nearOther_;
  std::vector<double> nearDx_, nearDy_;
};

}  // namespace vellora
