#pragma once

#include <QtQml/qqmlregistration.h>

#include <QFutureWatcher>
#include <QHash>
#include <QObject>
#include <QSizeF>
#include <optional>
#include <set>
#include <vector>

#include "components/graph/GraphSimulation.h"

namespace vellora {

// What an owner talks to about its graph: it turns a node list and a link list into the simulation's graph while
// keeping the layout of the nodes already shown, reveals new nodes a few at a time, holds the forces and the
// pause switch, and offers hit testing and dragging. `changed` is emitted synchronously after every change below;
// `step` reports instead of emitting, since the view calls it on every frame.
//
//   controller.setGraph(nodes, links);  // the view then calls step() once per frame until idle()
class GraphController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Each graph's owner makes its controller")
  // False pauses the forces; new nodes still appear and a dragged node still follows the pointer.
  Q_PROPERTY(bool physicsEnabled READ physicsEnabled WRITE setPhysicsEnabled NOTIFY changed)

 public:
  explicit GraphController(QObject* parent = nullptr);
  // Waits for a step still running on the worker.
  ~GraphController() override;

  // Replaces the graph by `nodes` (fresh objects, unique ids) and `links`. A node whose id was shown before takes
  // over that node's position, velocity, reveal and pin; the others wait to be revealed. Links naming an id that
  // no node has are dropped. Reheats to 1.
  void setGraph(std::vector<GraphNodePtr> nodes, const std::vector<GraphLink>& links);
  // One frame: reveals waiting nodes and, unless paused, runs one simulation step. True when anything moved, grew
  // or appeared.
  bool step();
  // One frame for a view: as step(), except that once a step has cost more than the frame budget, steps run on a
  // worker thread over a copy of the layout and are taken in on the UI thread when done (`stepped`); a frame
  // meanwhile only reveals. A dragged node keeps the place the pointer gave it.
  bool frame();
  // The cost of a step above which steps leave the UI thread; 0 sends every step to the worker.
  void setFrameBudget(qint64 nanoseconds) { frameBudget_ = nanoseconds; }
  [[nodiscard]] bool stepInFlight() const { return inFlight_ != nullptr; }
  // True when step() would change nothing: no node waiting or growing, no step on the worker, and the layout at
  // rest or paused. The view stops asking for frames then.
  [[nodiscard]] bool idle() const;

  // The top-most shown node whose centre lies within 25 px of `point` (simulation coordinates), or null.
  [[nodiscard]] GraphNodePtr hitTest(GraphVector point) const;
  // A drag pins the node and keeps the layout warm (alpha towards 0.3) until it ends. The node is followed by its
  // id: when the graph is replaced during a drag, the new node of that id is the one moved and released.
  void beginDrag(const GraphNodePtr& node);
  // Moves the dragged node to `point`, clamped to the canvas.
  void dragTo(const GraphNodePtr& node, GraphVector point);
  void endDrag(const GraphNodePtr& node);

  [[nodiscard]] double centerForce() const { return simulation_.centerForce; }
  [[nodiscard]] double repulsion() const { return simulation_.repulsion; }
  [[nodiscard]] double linkStrength() const { return simulation_.linkStrength; }
  [[nodiscard]] double linkDistance() const { return simulation_.linkDistance; }
  // Each stores the force and reheats to 1, also for the value already set.
  void setCenterForce(double value);
  void setRepulsion(double value);
  void setLinkStrength(double value);
  void setLinkDistance(double value);

  [[nodiscard]] bool physicsEnabled() const { return physicsEnabled_; }
  // Switching on reheats to 0.5; the value already set changes nothing.
  void setPhysicsEnabled(bool enabled);

  // The node of `id` in the current graph, shown or waiting; null when there is none.
  [[nodiscard]] GraphNodePtr node(const QString& id) const { return nodesById_.value(id); }
  [[nodiscard]] const QHash<QString, GraphNodePtr>& nodesById() const { return nodesById_; }
  [[nodiscard]] const std::vector<GraphNodePtr>& pending() const { return pending_; }
  [[nodiscard]] int revealCountdown() const { return revealCountdown_; }
  [[nodiscard]] QSizeF canvasSize() const { return {5000, 5000}; }
  [[nodiscard]] GraphSimulation& simulation() { return simulation_; }
  [[nodiscard]] const GraphSimulation& simulation() const { return simulation_; }
  // The source of the revealed nodes' jitter (the simulation has its own).
  void setRandom(GraphRandom random) { random_ = std::move(random); }

  // Tells the listeners that something they draw changed in place (a node's colour or label).
  void notifyListeners() { emit changed(); }

 signals:
  void changed();
  // A step that ran on the worker thread was taken in: positions changed.
  void stepped();

 private:
  bool revealStep();
  void reveal();
  void tune(double& force, double value);
  // The node of the current graph that stands for `node` (the same id), else `node` itself.
  [[nodiscard]] GraphNodePtr current(const GraphNodePtr& node) const;
  void markVisible(int index);
  struct WorkerStep;
  void startWorkerStep();
  void takeWorkerStep();
  // The worker's copy of `node` of the current graph, made on first use.
  GraphNodePtr copyAt(WorkerStep& job, const GraphNodePtr& node) const;

  GraphSimulation simulation_;
  QHash<QString, GraphNodePtr> nodesById_;
  // Waiting nodes, in the order the owner gave them; revealed ones leave it.
  std::vector<GraphNodePtr> pending_;
  int revealCountdown_ = 0;
  GraphRandom random_;
  bool physicsEnabled_ = true;
  std::optional<QString> draggedId_;

  // The reveal's indexes over the graph as given (position in the owner's node list): each node's edges in edge
  // order, its place in the waiting order (−1 once shown), and the waiting nodes that have a shown neighbour,
  // by their place in that order. Kept current as nodes appear, so choosing the next node never scans the
  // waiting list against the edges.
  std::vector<GraphNodePtr> given_;
  QHash<const GraphNode*, int> indexOf_;
  std::vector<std::vector<int>> edgesOf_;
  std::vector<int> waitingPlace_;
  std::vector<int> waitingNode_;
  std::set<int> frontier_;
  std::size_t firstWaiting_ = 0;
  // Nodes of the simulation still growing in.
  int growing_ = 0;

  // About three quarters of a frame at 60 Hz.
  qint64 frameBudget_ = 12'000'000;
  qint64 lastStepCost_ = 0;
  std::shared_ptr<WorkerStep> inFlight_;
  // The last step taken in, ready for the next one while the graph stays; every setGraph makes a new generation.
  std::shared_ptr<WorkerStep> spare_;
  std::uint64_t generation_ = 0;
  QFutureWatcher<void> worker_;
};

}  // namespace vellora
