/*
 * Turns the owner's node and link lists into a running layout and feeds it frame by frame.
 * setGraph() rebuilds the indexes; each step() or frame() first lets revealStep() admit and grow
 * nodes, then ticks the simulation, either in place or, for a costly layout, as a pool task over a
 * copy that takeWorkerStep() merges back. Three numberings tie the indexes together: a node's
 * index in given_, its place in the waiting order, and an edge's number in simulation_.edges. All
 * three hold until the next setGraph(), whose new generation_ marks older copies as stale.
 */
#include "components/graph/GraphController.h"

#include <QElapsedTimer>
#include <QPromise>
#include <QThreadPool>
#include <algorithm>
#include <cmath>

namespace vellora {

namespace {

// Added once per revealStep(): from 0.01 a node needs 17 further calls to reach 1, the last one
// capped.
constexpr double kRevealGrowth = 0.06;
// Must stay above 0, because `reveal > 0` is the test for a shown node: at 0 it would never leave
// pending_.
constexpr double kFirstReveal = 0.01;

}  // namespace

// A step on the worker thread: a copy of the layout that no one else touches until the step is taken in.
// Kept from one step to the next while the graph stays the same: the nodes that join (revealed ones) are added,
// and every step only copies what moves, without making the graph again.
struct GraphController::WorkerStep {
  GraphSimulation simulation;
  double alphaBefore = 0;
  qint64 cost = 0;
  // The graph the copy stands for, and the copy of each of its nodes by its place in the owner's list.
  std::uint64_t generation = 0;
  // An entry stays null until an edge or a shown node first needs that copy.
  std::vector<GraphNodePtr> copies;
};

GraphController::GraphController(QObject* parent) : QObject(parent), random_(unseededGraphRandom()) {
  connect(&worker_, &QFutureWatcher<void>::finished, this, &GraphController::takeWorkerStep);
}

GraphController::~GraphController() { worker_.waitForFinished(); }

void GraphController::setGraph(std::vector<GraphNodePtr> nodes, const std::vector<GraphLink>& links) {
  ++generation_;
  spare_.reset();
  // Keeps the previous nodes alive through the loop below, which reads their layout by id.
  const QHash<QString, GraphNodePtr> old = std::move(nodesById_);
  nodesById_.clear();
  pending_.clear();
  simulation_.nodes.clear();
  given_ = std::move(nodes);
  indexOf_.clear();
  waitingPlace_.assign(given_.size(), -1);
  waitingNode_.clear();
  growing_ = 0;
  for (std::size_t i = 0; i < given_.size(); ++i) {
    const GraphNodePtr& node = given_[i];
    nodesById_.insert(node->id, node);
    indexOf_.insert(node.get(), int(i));
    const GraphNodePtr previous = old.value(node->id);
    // A previous node that was still waiting has no place worth keeping, so its successor waits
    // afresh.
    if (previous && previous->reveal > 0) {
      node->position = previous->position;
      node->velocity = previous->velocity;
      node->reveal = previous->reveal;
      // Only the node under the pointer is pinned; the drag goes on with this node.
      node->pinned = previous->pinned && draggedId_ == node->id;
      simulation_.nodes.push_back(node);
      if (node->reveal < 1) ++growing_;
    } else {
      node->reveal = 0;
      node->pinned = false;
      // pending_ and waitingNode_ grow together here, so both give the same place. Later only
      // pending_ shrinks; waitingNode_ keeps its length so that places stay valid.
      waitingPlace_[i] = int(pending_.size());
      waitingNode_.push_back(int(i));
      pending_.push_back(node);
    }
  }
  std::vector<GraphEdge> edges;
  edges.reserve(links.size());
  edgesOf_.assign(given_.size(), {});
  for (const GraphLink& link : links) {
    GraphNodePtr source = nodesById_.value(link.sourceId);
    GraphNodePtr target = nodesById_.value(link.targetId);
    if (!source || !target) continue;
    // Counts kept edges only: if the first link is dropped, the second becomes edge 0.
    const int e = int(edges.size());
    edgesOf_[std::size_t(indexOf_.value(source.get()))].push_back(e);
    // A link from a node to itself is listed once.
    if (target != source) edgesOf_[std::size_t(indexOf_.value(target.get()))].push_back(e);
    edges.push_back({std::move(source), std::move(target)});
  }
  simulation_.edges = std::move(edges);
  frontier_.clear();
  firstWaiting_ = 0;
  // A separate pass, since markVisible() needs every waiting place and the finished edge list.
  for (std::size_t i = 0; i < given_.size(); ++i)
    if (given_[i]->reveal > 0) markVisible(int(i));
  simulation_.reheat(1);
  emit changed();
}

// Enters the waiting neighbours of a node just shown into frontier_. The node's own waitingPlace_
// must already be -1, or a link to itself would enter it again. Several links to one neighbour
// leave a single entry in the set.
void GraphController::markVisible(int index) {
  const GraphNode* self = given_[std::size_t(index)].get();
  for (int e : edgesOf_[std::size_t(index)]) {
    const GraphEdge& edge = simulation_.edges[std::size_t(e)];
    const GraphNode* other = edge.source.get() == self ? edge.target.get() : edge.source.get();
    const int place = waitingPlace_[std::size_t(indexOf_.value(other))];
    if (place >= 0) frontier_.insert(place);
  }
}

bool GraphController::step() {
  const bool revealed = revealStep();
  if (revealed) simulation_.reheat(0.3);
  const bool moved = physicsEnabled_ && simulation_.tick();
  return revealed || moved;
}

bool GraphController::frame() {
  const bool revealed = revealStep();
  if (revealed) simulation_.reheat(0.3);
  if (inFlight_ || !physicsEnabled_ || simulation_.atRest()) return revealed;
  // The budget is tested by itself too: with a budget of 0 and no step timed yet, 0 > 0 would keep
  // the step here. Worker steps also update lastStepCost_, so with a 12 ms budget a 15 ms step
  // sends the next one away, and a later 10 ms one brings them back.
  if (lastStepCost_ > frameBudget_ || frameBudget_ <= 0) {
    startWorkerStep();
    return revealed;
  }
  QElapsedTimer timer;
  timer.start();
  const bool moved = simulation_.tick();
  lastStepCost_ = timer.nsecsElapsed();
  return revealed || moved;
}

void GraphController::startWorkerStep() {
  std::shared_ptr<WorkerStep> job = std::move(spare_);
  if (!job || job->generation != generation_) {
    job = std::make_shared<WorkerStep>();
    job->generation = generation_;
    job->copies.assign(given_.size(), nullptr);
    job->simulation.edges.reserve(simulation_.edges.size());
    // Edges may reach nodes still waiting. Their copies are made now and get fresh values below
    // once they join the simulation's nodes.
    for (const GraphEdge& edge : simulation_.edges)
      job->simulation.edges.push_back({copyAt(*job, edge.source), copyAt(*job, edge.target)});
  }
  GraphSimulation& copy = job->simulation;
  // Copied for every step, as the forces may have changed since the last one.
  copy.bounds = simulation_.bounds;
  copy.centerForce = simulation_.centerForce;
  copy.repulsion = simulation_.repulsion;
  copy.linkStrength = simulation_.linkStrength;
  copy.linkDistance = simulation_.linkDistance;
  copy.alphaDecay = simulation_.alphaDecay;
  copy.alpha = simulation_.alpha;
  copy.alphaTarget = simulation_.alphaTarget;
  copy.pairSearch = simulation_.pairSearch;
  // The UI thread draws no random numbers for the layout while the step runs.
  copy.random = simulation_.random;
  // Lets takeWorkerStep() notice a reheat. Started at 0.2 and cooled to 0.19 by the step, the
  // layout takes 0.19; had the live alpha risen to 0.3 meanwhile, 0.3 > 0.2 and it stays 0.3.
  job->alphaBefore = simulation_.alpha;
  // The simulation's nodes only grow while the graph stays: the ones that appeared since the last step join.
  for (std::size_t i = copy.nodes.size(); i < simulation_.nodes.size(); ++i)
    copy.nodes.push_back(copyAt(*job, simulation_.nodes[i]));
  for (std::size_t i = 0; i < copy.nodes.size(); ++i) {
    const GraphNode& live = *simulation_.nodes[i];
    GraphNode& node = *copy.nodes[i];
    node.position = live.position;
    node.velocity = live.velocity;
    node.pinned = live.pinned;
    node.reveal = live.reveal;
  }

  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  worker_.setFuture(promise->future());
  // From here until takeWorkerStep() moves it out, frame() starts no other step and idle() is
  // false.
  inFlight_ = job;
  // Captures the job and not the controller. The cost is written before finish(), so it is ready
  // when the finished signal brings the job back.
  QThreadPool::globalInstance()->start([job, promise] {
    QElapsedTimer timer;
    timer.start();
    job->simulation.tick();
    job->cost = timer.nsecsElapsed();
    promise->finish();
  });
}

// Edges and node list must share one copy per node, or forces would move one object while the
// edges read another. `node` has to belong to the current graph, as an unknown pointer would look
// up as index 0.
GraphNodePtr GraphController::copyAt(WorkerStep& job, const GraphNodePtr& node) const {
  GraphNodePtr& copy = job.copies[std::size_t(indexOf_.value(node.get()))];
  if (!copy) {
    copy = std::make_shared<GraphNode>();
    copy->id = node->id;
    copy->position = node->position;
    copy->velocity = node->velocity;
    copy->pinned = node->pinned;
    copy->reveal = node->reveal;
  }
  return copy;
}

void GraphController::takeWorkerStep() {
  std::shared_ptr<WorkerStep> job = std::move(inFlight_);
  if (!job) return;
  lastStepCost_ = job->cost;
  const std::vector<GraphNodePtr>& moved = job->simulation.nodes;
  // A node under the pointer keeps the pointer's place; so does one not shown any more.
  const auto take = [](GraphNode& live, const GraphNode& step) {
    if (live.pinned || live.reveal <= 0) return;
    // `reveal` is not taken back, since the live node may have grown while the step ran.
    live.position = step.position;
    live.velocity = step.velocity;
  };
  // simulation_.nodes may be longer by now: if 40 nodes went out and 2 were revealed meanwhile,
  // those 2 keep their place until the next step.
  if (job->generation == generation_) {
    // The same graph: the simulation's first nodes are the step's, in its order.
    for (std::size_t i = 0; i < moved.size(); ++i) take(*simulation_.nodes[i], *moved[i]);
    spare_ = job;
  } else {
    // Replaced meanwhile: by id.
    for (const GraphNodePtr& step : moved)
      if (const GraphNodePtr live = nodesById_.value(step->id)) take(*live, *step);
  }
  // A reheat meanwhile (a new graph, a force, a drag) stays; otherwise the layout cooled by the step.
  simulation_.alpha =
      simulation_.alpha > job->alphaBefore ? std::max(simulation_.alpha, job->simulation.alpha) : job->simulation.alpha;
  emit stepped();
}

bool GraphController::idle() const {
  return pending_.empty() && growing_ == 0 && !inFlight_ && (!physicsEnabled_ || simulation_.atRest());
}

// Growth comes before admission, so a node revealed in this call starts growing in the next one.
bool GraphController::revealStep() {
  bool changed = false;
  if (growing_ > 0) {
    growing_ = 0;
    for (const GraphNodePtr& node : simulation_.nodes) {
      if (node->reveal >= 1) continue;
      node->reveal = std::min(1.0, node->reveal + kRevealGrowth);
      changed = true;
      if (node->reveal < 1) ++growing_;
    }
  }
  if (pending_.empty()) return changed;
  const int countdown = revealCountdown_;
  revealCountdown_ = countdown - 1;
  if (countdown > 0) return changed;
  const int n = int(nodesById_.size());
  // A countdown of c gives one batch every c + 1 calls. 20 nodes give 7, clamped to 6; 50 give 3;
  // 100 give 1, raised to 2.
  revealCountdown_ = std::clamp(150 / std::max(n, 1), 2, 6);
  // Rounds n / 75 up, so a wholly new graph appears in at most 75 batches: 75 nodes come one at a
  // time, 76 in twos, 300 in fours.
  const int batch = (n + 74) / 75;
  // reveal() needs a waiting node and leaves pending_ alone, so the count read at the start bounds
  // the loop.
  for (std::size_t i = 0, waiting = pending_.size(); i < std::size_t(batch) && i < waiting; ++i) reveal();
  // Revealed nodes leave the waiting list together, keeping the others in order.
  std::erase_if(pending_, [](const GraphNodePtr& node) { return node->reveal > 0; });
  return true;
}

void GraphController::reveal() {
  // The first waiting node, in waiting order, with a shown neighbour; else the first waiting node.
  while (firstWaiting_ < waitingNode_.size() && waitingPlace_[std::size_t(waitingNode_[firstWaiting_])] < 0)
    ++firstWaiting_;
  // The smallest place in frontier_ is the earliest in waiting order. With A, B and C waiting and
  // only C linked to a shown node, C comes first.
  const int place = frontier_.empty() ? int(firstWaiting_) : *frontier_.begin();
  frontier_.erase(place);
  const int index = waitingNode_[std::size_t(place)];
  waitingPlace_[std::size_t(index)] = -1;
  const GraphNodePtr& node = given_[std::size_t(index)];
  const GraphNode* neighbour = nullptr;
  // The node's own reveal is still 0, so a link to itself is never taken as a neighbour.
  for (int e : edgesOf_[std::size_t(index)]) {
    const GraphEdge& edge = simulation_.edges[std::size_t(e)];
    if (edge.source == node && edge.target->reveal > 0) {
      neighbour = edge.target.get();
      break;
    }
    if (edge.target == node && edge.source->reveal > 0) {
      neighbour = edge.source.get();
      break;
    }
  }
  // The same two draws set place and velocity, so the node drifts on in the direction it was
  // offset. A draw of 0.75 gives r1 = 0.25: 10 to the right of the neighbour, or 75 right of the
  // centre without one, at velocity 1.
  const double r1 = random_() - 0.5;
  const double r2 = random_() - 0.5;
  node->position = neighbour ? neighbour->position + GraphVector{40 * r1, 40 * r2} : GraphVector{300 * r1, 300 * r2};
  node->velocity = {4 * r1, 4 * r2};
  node->reveal = kFirstReveal;
  // Appending keeps the earlier order, on which the worker's copying and merging by index rely.
  simulation_.nodes.push_back(node);
  ++growing_;
  markVisible(index);
}

GraphNodePtr GraphController::hitTest(GraphVector point) const {
  const double reach = GraphSimulation::kNodeRadius * GraphSimulation::kNodeRadius;
  // Searched from the back because later nodes are painted over earlier ones.
  for (auto it = simulation_.nodes.rbegin(); it != simulation_.nodes.rend(); ++it)
    if (((*it)->position - point).lengthSquared() <= reach) return *it;
  return nullptr;
}

// Callers may hold a node from a graph since replaced; this finds its successor by id.
GraphNodePtr GraphController::current(const GraphNodePtr& node) const {
  if (!node) return nullptr;
  GraphNodePtr found = nodesById_.value(node->id);
  return found ? found : node;
}

void GraphController::beginDrag(const GraphNodePtr& node) {
  const GraphNodePtr live = current(node);
  if (!live) return;
  simulation_.alphaTarget = 0.3;
  simulation_.reheat(0.3);
  live->velocity = {};
  live->pinned = true;
  // setGraph() reads this to pass the pin on to the new node of the same id.
  draggedId_ = live->id;
  emit changed();
}

void GraphController::dragTo(const GraphNodePtr& node, GraphVector point) {
  const GraphNodePtr live = current(node);
  // std::clamp would let a NaN through to the layout.
  if (!live || !point.isFinite()) return;
  live->position = {std::clamp(point.dx, -simulation_.bounds.dx, simulation_.bounds.dx),
                    std::clamp(point.dy, -simulation_.bounds.dy, simulation_.bounds.dy)};
  live->velocity = {};
  emit changed();
}

void GraphController::endDrag(const GraphNodePtr& node) {
  simulation_.alphaTarget = 0;
  // After a replacement the caller's node and the live one are different objects, so both are
  // released. A null node still ends the drag.
  if (node) node->pinned = false;
  if (const GraphNodePtr live = current(node)) live->pinned = false;
  draggedId_.reset();
  emit changed();
}

// `force` refers to a field of simulation_. A step already on the worker finishes with the old
// value; the next one copies the new.
void GraphController::tune(double& force, double value) {
  force = value;
  simulation_.reheat(1);
  emit changed();
}

void GraphController::setCenterForce(double value) { tune(simulation_.centerForce, value); }
void GraphController::setRepulsion(double value) { tune(simulation_.repulsion, value); }
void GraphController::setLinkStrength(double value) { tune(simulation_.linkStrength, value); }
void GraphController::setLinkDistance(double value) { tune(simulation_.linkDistance, value); }

void GraphController::setPhysicsEnabled(bool enabled) {
  if (enabled == physicsEnabled_) return;
  // Pausing does not recall a step on the worker: its positions are still taken in.
  physicsEnabled_ = enabled;
  if (enabled) simulation_.reheat(0.5);
  emit changed();
}

}  // namespace vellora
