#include "components/graph/GraphSimulation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace vellora {

namespace {

// The grid never has more cells than this along an axis: a tiny cut-off on a wide graph gets larger cells.
constexpr double kMaxCellsPerAxis = 1024;
// The overlap pass gathers a node's neighbours this much beyond the separation distance, so that the node may move
// that far from where they were gathered before they must be gathered again; the overlap grid's cells are as wide
// as that reach. Larger gathers more at a time, smaller gathers more often: 32 px costs least on a collapsing graph.
constexpr double kOverlapSlack = 32;
// The overlap grid's cells are larger than the repulsion's and fewer: each holds a list of its own.
constexpr double kMaxLiveCellsPerAxis = 256;
// Positions that round onto a cell border still find their neighbours.
constexpr double kCellMargin = 1e-6;

// The box around the finite scratch positions; a zero box at the origin when there is none.
GraphBounds boundsOf(const std::vector<double>& x, const std::vector<double>& y) {
  GraphBounds box;
  for (std::size_t i = 0; i < x.size(); ++i) box.include(x[i], y[i]);
  return box;
}

}  // namespace

GraphSimulation::GraphSimulation() : random(unseededGraphRandom()) {}

void GraphSimulation::reheat(double value) { alpha = std::max(alpha, value); }

GraphVector GraphSimulation::jiggle() {
  const double r1 = random();
  const double r2 = random();
  return {(r1 - 0.5) * 0.001, (r2 - 0.5) * 0.001};
}

bool GraphSimulation::tick() {
  if (atRest()) return false;
  alpha += (alphaTarget - alpha) * alphaDecay;
  load();
  applyRepulsion();
  applyLinks();
  applyGravity();
  recenter();
  move();
  separateOverlaps();
  separateOverlaps();
  clampToBounds();
  store();
  return true;
}

void GraphSimulation::load() {
  const std::size_t n = nodes.size();
  x_.resize(n);
  y_.resize(n);
  vx_.resize(n);
  vy_.resize(n);
  pinned_.resize(n);
  degree_.assign(n, 0);
  std::unordered_map<const GraphNode*, int> index;
  index.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    const GraphNode& node = *nodes[i];
    x_[i] = node.position.dx;
    y_[i] = node.position.dy;
    vx_[i] = node.velocity.dx;
    vy_[i] = node.velocity.dy;
    pinned_[i] = node.pinned;
    index.emplace(&node, int(i));
  }
  // Edges to nodes that have not appeared yet count towards the degree of their shown end, but only an edge
  // between two shown nodes can pull.
  springs_.clear();
  for (const GraphEdge& edge : edges) {
    const auto s = index.find(edge.source.get());
    const auto t = index.find(edge.target.get());
    if (s != index.end()) ++degree_[std::size_t(s->second)];
    if (t != index.end()) ++degree_[std::size_t(t->second)];
    if (s == index.end() || t == index.end()) continue;
    if (edge.source->reveal == 0 || edge.target->reveal == 0) continue;
    springs_.emplace_back(s->second, t->second);
  }
}

void GraphSimulation::store() {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    GraphNode& node = *nodes[i];
    node.position = {x_[i], y_[i]};
    node.velocity = {vx_[i], vy_[i]};
  }
}

void GraphSimulation::Grid::build(const std::vector<double>& x, const std::vector<double>& y, double radius) {
  const std::size_t n = x.size();
  const GraphBounds box = boundsOf(x, y);
  const double extent = std::max(box.width(), box.height());
  cell = std::max(radius * (1 + 1e-9) + kCellMargin, extent / kMaxCellsPerAxis);
  originX = box.minX;
  originY = box.minY;
  columns = int(box.width() / cell) + 1;
  rows = int(box.height() / cell) + 1;
  // A monotone map onto the cells, clamped at the border: nodes closer than a cell still land in neighbouring
  // cells, and a position that is not finite lands somewhere rather than nowhere.
  auto axis = [this](double v, double origin, int count) {
    const double c = std::floor((v - origin) / cell);
    if (!(c >= 0)) return 0;
    return c >= count ? count - 1 : int(c);
  };
  cellOf.resize(n);
  start.assign(std::size_t(columns) * std::size_t(rows) + 1, 0);
  for (std::size_t i = 0; i < n; ++i) {
    cellOf[i] = axis(y[i], originY, rows) * columns + axis(x[i], originX, columns);
    ++start[std::size_t(cellOf[i]) + 1];
  }
  for (std::size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
  members.resize(n);
  std::vector<int> fill(start.begin(), start.end() - 1);
  // Filled in node order, so that every cell lists its nodes ascending.
  for (std::size_t i = 0; i < n; ++i) members[std::size_t(fill[std::size_t(cellOf[i])]++)] = int(i);

  // Every node of a cell has the same neighbourhood: the cell's block of up to nine cells, gathered once per
  // occupied cell, ascending, with the positions beside the ids so that a scan reads them in order.
  block.clear();
  blockX.clear();
  blockY.clear();
  blockBegin.resize(n);
  blockEnd.resize(n);
  largestBlock = 0;
  for (int c = 0; c < columns * rows; ++c) {
    if (start[std::size_t(c)] == start[std::size_t(c) + 1]) continue;
    const int cx = c % columns, cy = c / columns;
    const int left = std::max(0, cx - 1), right = std::min(columns - 1, cx + 1);
    const std::size_t begin = block.size();
    for (int row = std::max(0, cy - 1); row <= std::min(rows - 1, cy + 1); ++row)
      block.insert(block.end(), members.begin() + start[std::size_t(row * columns + left)],
                   members.begin() + start[std::size_t(row * columns + right + 1)]);
    std::sort(block.begin() + std::ptrdiff_t(begin), block.end());
    for (std::size_t k = begin; k < block.size(); ++k) {
      blockX.push_back(x[std::size_t(block[k])]);
      blockY.push_back(y[std::size_t(block[k])]);
    }
    largestBlock = std::max(largestBlock, block.size() - begin);
    for (int m = start[std::size_t(c)]; m < start[std::size_t(c) + 1]; ++m) {
      blockBegin[std::size_t(members[std::size_t(m)])] = int(begin);
      blockEnd[std::size_t(members[std::size_t(m)])] = int(block.size());
    }
  }
}

inline void GraphSimulation::repulse(int a, int b, double dx, double dy, double& avx, double& avy) {
  const std::size_t j = std::size_t(b);
  double d = dx * dx + dy * dy;
  if (d < 1) {
    const GraphVector jitter = jiggle();
    dx = jitter.dx;
    dy = jitter.dy;
    d = dx * dx + dy * dy;
  }
  // Closer than 20 px counts as 20.
  d = std::max(d, 400.0);
  const double falloff = 1 - std::sqrt(d) * inverseCutoff_;
  if (falloff <= 0) return;
  const double s = repulsionStrength_ * (1 + 0.15 * (degree_[std::size_t(a)] + degree_[j])) * falloff / d;
  avx -= dx * s;
  avy -= dy * s;
  vx_[j] += dx * s;
  vy_[j] += dy * s;
}

void GraphSimulation::applyRepulsion() {
  const int n = int(nodes.size());
  const double cutoff = 2.5 * linkDistance;
  // A pair closer than 1 px draws jitter even when it is then too close to the cut-off to be pushed, so the
  // search reaches at least that far.
  const double radius = std::max(cutoff, 1.0);
  inverseCutoff_ = 1 / cutoff;
  repulsionStrength_ = repulsion * 400 * alpha;
  if (pairSearch == PairSearch::allPairs || !std::isfinite(radius)) {
    for (int a = 0; a < n; ++a) {
      const std::size_t i = std::size_t(a);
      double avx = vx_[i], avy = vy_[i];
      for (int b = a + 1; b < n; ++b) repulse(a, b, x_[std::size_t(b)] - x_[i], y_[std::size_t(b)] - y_[i], avx, avy);
      vx_[i] = avx;
      vy_[i] = avy;
    }
    return;
  }
  grid_.build(x_, y_, radius);
  // Only pairs within the cut-off are pushed, and only those closer than 1 px draw jitter: the others change
  // nothing, so they need no place in the order.
  const double reach2 = std::max(cutoff * cutoff * (1 + 1e-9) + kCellMargin, 1.0);
  nearOther_.resize(grid_.largestBlock);
  nearDx_.resize(grid_.largestBlock);
  nearDy_.resize(grid_.largestBlock);
  for (int a = 0; a < n; ++a) {
    const std::size_t i = std::size_t(a);
    // The partners above a are the end of its block, already in the plain loop's order.
    const auto ids = grid_.block.begin();
    const std::size_t end = std::size_t(grid_.blockEnd[i]);
    const std::size_t from =
        std::size_t(std::upper_bound(ids + grid_.blockBegin[i], ids + std::ptrdiff_t(end), a) - ids);
    const double ax = x_[i], ay = y_[i];
    // Without a branch per member: each is written, and kept only when it lies within reach.
    std::size_t count = 0;
    for (std::size_t k = from; k < end; ++k) {
      const double dx = grid_.blockX[k] - ax, dy = grid_.blockY[k] - ay;
      nearOther_[count] = grid_.block[k];
      nearDx_[count] = dx;
      nearDy_[count] = dy;
      count += dx * dx + dy * dy < reach2;
    }
    double avx = vx_[i], avy = vy_[i];
    for (std::size_t c = 0; c < count; ++c) repulse(a, nearOther_[c], nearDx_[c], nearDy_[c], avx, avy);
    vx_[i] = avx;
    vy_[i] = avy;
  }
}

void GraphSimulation::applyLinks() {
  const double k = std::clamp(6 * linkStrength, 0.0, 1.0);
  for (const auto& [si, ti] : springs_) {
    const std::size_t s = std::size_t(si), t = std::size_t(ti);
    double dx = (x_[t] + vx_[t]) - (x_[s] + vx_[s]);
    double dy = (y_[t] + vy_[t]) - (y_[s] + vy_[s]);
    if (dx * dx + dy * dy < 1) {
      const GraphVector jitter = jiggle();
      dx = jitter.dx;
      dy = jitter.dy;
    }
    const double length = std::sqrt(dx * dx + dy * dy);
    // Jitter of exactly (0.5, 0.5) gives no direction to pull along.
    if (length == 0) continue;
    const double ds = degree_[s], dt = degree_[t];
    // Busy nodes get longer edges: about 30.56 px per edge.
    const double rest = std::max(linkDistance, std::max(ds, dt) * 96 / std::numbers::pi);
    const double f = (length - rest) / length * alpha * k / std::min(ds, dt);
    // The end with fewer edges moves more.
    const double w = ds / (ds + dt);
    vx_[t] -= dx * f * w;
    vy_[t] -= dy * f * w;
    vx_[s] += dx * f * (1 - w);
    vy_[s] += dy * f * (1 - w);
  }
}

void GraphSimulation::applyGravity() {
  const double g = std::clamp(10 * centerForce, 0.0, 1.0) * alpha;
  if (g == 0) return;
  for (std::size_t i = 0; i < x_.size(); ++i) {
    vx_[i] -= x_[i] * g;
    vy_[i] -= y_[i] * g;
  }
}

void GraphSimulation::recenter() {
  const std::size_t n = x_.size();
  if (n == 0 || std::any_of(pinned_.begin(), pinned_.end(), [](char p) { return p != 0; })) return;
  double mx = 0, my = 0;
  for (std::size_t i = 0; i < n; ++i) {
    mx += x_[i];
    my += y_[i];
  }
  mx /= double(n);
  my /= double(n);
  for (std::size_t i = 0; i < n; ++i) {
    x_[i] -= mx;
    y_[i] -= my;
  }
}

void GraphSimulation::move() {
  for (std::size_t i = 0; i < x_.size(); ++i) {
    if (pinned_[i]) {
      vx_[i] = vy_[i] = 0;
      continue;
    }
    vx_[i] *= 0.6;
    vy_[i] *= 0.6;
    x_[i] += vx_[i];
    y_[i] += vy_[i];
  }
}

bool GraphSimulation::separate(int a, int b) {
  const std::size_t i = std::size_t(a), j = std::size_t(b);
  double dx = x_[j] - x_[i];
  double dy = y_[j] - y_[i];
  if (dx * dx + dy * dy < 1) {
    const GraphVector jitter = jiggle();
    dx = jitter.dx;
    dy = jitter.dy;
  }
  const double length = std::sqrt(dx * dx + dy * dy);
  if (length >= kSeparation) return false;
  const double r = random();
  if (length == 0) return false;
  const double sideways = (r - 0.5) * 0.4;
  const double ux = dx / length, uy = dy / length;
  const double gap = kSeparation - length;
  const double px = (ux - sideways * uy) * gap;
  const double py = (uy + sideways * ux) * gap;
  if (pinned_[i]) {
    x_[j] += px;
    y_[j] += py;
  } else if (pinned_[j]) {
    x_[i] -= px;
    y_[i] -= py;
  } else {
    x_[i] -= px / 2;
    y_[i] -= py / 2;
    x_[j] += px / 2;
    y_[j] += py / 2;
  }
  return true;
}

void GraphSimulation::LiveGrid::build(const std::vector<double>& x, const std::vector<double>& y, double size) {
  const std::size_t n = x.size();
  const GraphBounds box = boundsOf(x, y);
  cell = std::max(size, std::max(box.width(), box.height()) / kMaxLiveCellsPerAxis);
  inverseCell = 1 / cell;
  originX = box.minX;
  originY = box.minY;
  columns = int(box.width() / cell) + 1;
  rows = int(box.height() / cell) + 1;
  cells.resize(std::size_t(columns) * std::size_t(rows));
  for (std::vector<int>& members : cells) members.clear();
  cellOf.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    cellOf[i] = cellAt(x[i], y[i]);
    cells[std::size_t(cellOf[i])].push_back(int(i));
  }
}

int GraphSimulation::LiveGrid::cellAt(double x, double y) const {
  // Clamped at the border, so a node pushed past the grid's extent still lands next to its neighbours.
  auto axis = [this](double v, double origin, int count) {
    const double c = (v - origin) * inverseCell;
    if (!(c >= 0)) return 0;
    return c >= count ? count - 1 : int(c);
  };
  return axis(y, originY, rows) * columns + axis(x, originX, columns);
}

void GraphSimulation::LiveGrid::moved(int node, double x, double y) {
  const int to = cellAt(x, y);
  const int from = cellOf[std::size_t(node)];
  if (to == from) return;
  std::vector<int>& old = cells[std::size_t(from)];
  old.erase(std::lower_bound(old.begin(), old.end(), node));
  std::vector<int>& next = cells[std::size_t(to)];
  next.insert(std::lower_bound(next.begin(), next.end(), node), node);
  cellOf[std::size_t(node)] = to;
}

void GraphSimulation::LiveGrid::near(double px, double py, int after, const std::vector<double>& x,
                                     const std::vector<double>& y, double reach2, std::vector<int>& out) const {
  const int at = cellAt(px, py);
  const int cx = at % columns;
  const int cy = at / columns;
  const int left = std::max(0, cx - 1), right = std::min(columns - 1, cx + 1);
  const int top = std::max(0, cy - 1), bottom = std::min(rows - 1, cy + 1);
  std::size_t capacity = 0;
  for (int row = top; row <= bottom; ++row)
    for (int column = left; column <= right; ++column) capacity += cells[std::size_t(row * columns + column)].size();
  out.resize(capacity);
  // Without a branch per member: each is written, and kept when it comes after `after` and lies within reach.
  std::size_t count = 0;
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      for (const int m : cells[std::size_t(row * columns + column)]) {
        const double dx = x[std::size_t(m)] - px, dy = y[std::size_t(m)] - py;
        out[count] = m;
        // Not finite: kept, so that the plain loop's treatment of it happens here too.
        count += (m > after) & !(dx * dx + dy * dy >= reach2);
      }
    }
  }
  out.resize(count);
  std::sort(out.begin(), out.end());
}

void GraphSimulation::separateOverlaps() {
  const int n = int(nodes.size());
  if (pairSearch == PairSearch::allPairs) {
    for (int a = 0; a < n; ++a)
      for (int b = a + 1; b < n; ++b) separate(a, b);
    return;
  }
  // Positions change pair by pair, so the grid follows every node that a push moves. Within a's turn only a and
  // the b of the pair at hand move, so a node that is still to come stays where it was when a's neighbours were
  // gathered: those further than the separation plus the slack from a then cannot come within the separation
  // while a stays within the slack of where the gathering looked. Once a wanders further, the rest of its
  // neighbours are gathered again around where it is.
  overlapGrid_.build(x_, y_, kSeparation + kOverlapSlack + kCellMargin);
  const double reach = kOverlapSlack - kCellMargin;
  const double gather2 = (kSeparation + kOverlapSlack) * (kSeparation + kOverlapSlack);
  for (int a = 0; a < n; ++a) {
    const std::size_t i = std::size_t(a);
    double gatheredX = x_[i], gatheredY = y_[i];
    overlapGrid_.near(gatheredX, gatheredY, a, x_, y_, gather2, candidates_);
    for (std::size_t k = 0; k < candidates_.size(); ++k) {
      const int b = candidates_[k];
      if (!separate(a, b)) continue;
      overlapGrid_.moved(a, x_[i], y_[i]);
      overlapGrid_.moved(b, x_[std::size_t(b)], y_[std::size_t(b)]);
      const double dx = x_[i] - gatheredX, dy = y_[i] - gatheredY;
      if (dx * dx + dy * dy <= reach * reach) continue;
      gatheredX = x_[i];
      gatheredY = y_[i];
      overlapGrid_.near(gatheredX, gatheredY, b, x_, y_, gather2, candidates_);
      k = std::size_t(-1);
    }
  }
}

void GraphSimulation::clampToBounds() {
  for (std::size_t i = 0; i < x_.size(); ++i) {
    // Nothing above produces a value that is not finite, but a node handed in with one is put back in the middle
    // rather than spreading it through the forces.
    if (!std::isfinite(x_[i]) || !std::isfinite(y_[i])) {
      x_[i] = y_[i] = vx_[i] = vy_[i] = 0;
      continue;
    }
    if (!std::isfinite(vx_[i]) || !std::isfinite(vy_[i])) vx_[i] = vy_[i] = 0;
    const double cx = std::clamp(x_[i], -bounds.dx, bounds.dx);
    const double cy = std::clamp(y_[i], -bounds.dy, bounds.dy);
    if (cx != x_[i] || cy != y_[i]) {
      x_[i] = cx;
      y_[i] = cy;
      vx_[i] = vy_[i] = 0;
    }
  }
}

}  // namespace vellora
