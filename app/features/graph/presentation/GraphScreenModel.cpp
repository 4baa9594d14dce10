/*
 * Brings the project's tasks and their relations together into one graph and colours its nodes.
 * Both sources only raise a flag and queue applyChanges, which copies what has loaded and calls
 * syncGraph once. That either updates the nodes in place or hands the controller a new graph. A
 * change of tasks also asks for the relations again, and their answer comes back through
 * followRelations. Changes of the statuses or settings go past this path and recolour the existing
 * nodes directly.
 */
#include "features/graph/presentation/GraphScreenModel.h"

#include <algorithm>

#include "core/di/ProviderScope.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/todo/notifiers/TodoProviders.h"

namespace vellora {

namespace {

constexpr double kNodeSize = 50;

}  // namespace

GraphScreenModel::GraphScreenModel(QObject* parent) : ScopedModel(parent) {
  // Statuses being read again, or a read that failed, are no news about the colours: the nodes keep those of
  // the last statuses read rather than all turning grey.
  connect(&statuses_, &ActiveStatuses::changed, this, [this] {
    if (!statuses_.loaded()) return;
    colorStatuses_ = statuses_.statuses();
    recolor();
  });
}

GraphScreenModel::~GraphScreenModel() = default;

void GraphScreenModel::bind(ProviderScope& scope) {
  statuses_.bind(scope);
  activeProject_ = scope.readShared(activeProjectProvider);
  relationsNotifier_ = scope.readShared(relationsNotifierProvider);
  repository_ = findTodoRepository(scope);
  // Without a repository there is no list, and load then returns without reading anything.
  if (repository_) {
    list_ = std::make_unique<TodoListNotifier>(*repository_);
    connect(list_.get(), &StateNotifier::stateChanged, this, &GraphScreenModel::followTodos);
  }
  connect(relationsNotifier_.get(), &StateNotifier::stateChanged, this, &GraphScreenModel::followRelations);
  // A restored or newly chosen project loads its graph; clearing it leaves the graph as it is.
  connect(activeProject_.get(), &ActiveProjectNotifier::stateChanged, this, [this] {
    const std::optional<std::int64_t> id = activeProject_->activeId();
    if (id && id != loadedProject_) load(id);
  });
  // Takes in what the shared notifier may have loaded before the connection was made, as no signal
  // would tell of it.
  followRelations();
  afterFirstFrame([this] { load(activeProject_->activeId()); });
}

void GraphScreenModel::load(std::optional<std::int64_t> projectId) {
  if (!projectId || !list_) return;
  // Noted before the reads start, so that a further state change of the same project does not load
  // it a second time.
  loadedProject_ = projectId;
  list_->loadTodos(GetAllTodosParams{.projectId = projectId});
  relationsNotifier_->getRalationss();
}

void GraphScreenModel::refresh() {
  if (activeProject_) load(activeProject_->activeId());
}

void GraphScreenModel::followTodos() {
  // In the other states of the list the graph keeps the tasks it has.
  if (!std::holds_alternative<TodoListLoadedState>(list_->state())) return;
  todosChanged_ = true;
  queueUpdate();
}

void GraphScreenModel::followRelations() {
  const RalationsState& state = relationsNotifier_->state();
  if (std::holds_alternative<RalationsLoaded>(state)) {
    relationsChanged_ = true;
    queueUpdate();
  }
  // Checked in every state but loading, not just after success, so that a read that failed does
  // not swallow the one asked for meanwhile. The flag is cleared before the call because the new
  // read's own state changes come back through here.
  if (relationsAgain_ && !relationsNotifier_->isLoading()) {
    relationsAgain_ = false;
    relationsNotifier_->getRalationss();
  }
}

void GraphScreenModel::queueUpdate() {
  if (std::exchange(updateQueued_, true)) return;
  // The tasks and their relations change in turns of their own; the graph is brought up to both once, after them.
  QMetaObject::invokeMethod(this, &GraphScreenModel::applyChanges, Qt::QueuedConnection);
}

void GraphScreenModel::applyChanges() {
  // Cleared first, so that anything arriving while this pass runs queues the next one.
  updateQueued_ = false;
  bool graphChanged = false;
  if (std::exchange(todosChanged_, false)) {
    // The list may have left its loaded state since the flag was raised; the tasks taken in
    // earlier then stay, and the next loaded state raises the flag again.
    if (const auto* loaded = std::get_if<TodoListLoadedState>(&list_->state())) {
      todos_ = loaded->todos;
      graphChanged = true;
    }
    // An answer to this read raises relationsChanged_ and, if it comes after this pass, queues
    // another, so new tasks may stand without their edges until then.
    reloadRelations();
  }
  if (std::exchange(relationsChanged_, false)) {
    // The same rows read again after a change of tasks alone change nothing on the graph.
    const auto* loaded = std::get_if<RalationsLoaded>(&relationsNotifier_->state());
    if (loaded && loaded->relations != relations_) {
      relations_ = loaded->relations;
      graphChanged = true;
    }
  }
  if (graphChanged) syncGraph();
}

void GraphScreenModel::reloadRelations() {
  if (relationsNotifier_->isLoading())
    relationsAgain_ = true;
  else
    relationsNotifier_->getRalationss();
}

void GraphScreenModel::syncGraph() {
  std::vector<std::int64_t> ids;
  ids.reserve(todos_.size());
  for (const Todo& todo : todos_) ids.push_back(todo.id);
  // Sorted for the binary search below, and so that the same tasks in another order still compare
  // equal to the graph shown.
  std::sort(ids.begin(), ids.end());
  const auto present = [&ids](std::int64_t id) { return std::binary_search(ids.begin(), ids.end(), id); };
  std::vector<std::pair<std::int64_t, std::int64_t>> shownLinks;
  // Only links with both ends among the tasks count in the comparison. With the tasks 1, 2, 3 and
  // the relations 1-2 and 3-9, just 1-2 is compared, so a change to 3-9 does not replace the
  // graph.
  for (const TodoTodoTableData& row : relations_)
    if (present(row.parentId) && present(row.childId)) shownLinks.emplace_back(row.parentId, row.childId);
  std::sort(shownLinks.begin(), shownLinks.end());
  const std::vector<TodoStatusData>& statuses = colorStatuses_;

  // Both stored lists start empty, so an empty first load also takes this branch and touches no
  // node.
  if (ids == shownIds_ && shownLinks == shownLinks_) {
    // The same graph: titles and colours change where the nodes stand, and the layout stays as cool as it is.
    for (const Todo& todo : todos_) {
      if (const GraphNodePtr node = controller_.node(QString::number(todo.id))) {
        node->label = todo.title;
        node->color = colorOf(todo, colorMode_, statuses);
        node->data = QVariant::fromValue(qint64(todo.id));
      }
    }
    controller_.notifyListeners();
    return;
  }
  std::vector<GraphNodePtr> nodes;
  nodes.reserve(todos_.size());
  for (const Todo& todo : todos_) {
    auto node = std::make_shared<GraphNode>();
    node->id = QString::number(todo.id);
    node->label = todo.title;
    node->color = colorOf(todo, colorMode_, statuses);
    node->size = kNodeSize;
    node->data = QVariant::fromValue(qint64(todo.id));
    nodes.push_back(std::move(node));
  }
  // Every relation row in its order; the controller drops those that name a task it does not have.
  std::vector<GraphLink> links;
  links.reserve(relations_.size());
  for (const TodoTodoTableData& row : relations_)
    links.push_back({QString::number(row.parentId), QString::number(row.childId)});
  // The ids can be moved away only now: the present lambda refers to them and has done its last
  // lookup. Storing both lists together with the new graph keeps the next comparison true to what
  // the controller was given.
  shownIds_ = std::move(ids);
  shownLinks_ = std::move(shownLinks);
  controller_.setGraph(std::move(nodes), links);
}

// In priority mode the three cases return fixed colours, and a value outside them would go on to
// the status colour. In status mode a task whose status id is missing, or not in the list, gets
// kNoStatusColor.
QRgb GraphScreenModel::colorOf(const Todo& todo, GraphColorMode::Value mode,
                               const std::vector<TodoStatusData>& statuses) {
  if (mode == GraphColorMode::Priority) {
    switch (todo.priority) {
      case TodoPriority::high:
        return 0xFFE63946;
      case TodoPriority::medium:
        return 0xFFF77F00;
      case TodoPriority::low:
        return 0xFF06D6A0;
    }
  }
  if (!todo.statusId) return kNoStatusColor;
  const auto status =
      std::find_if(statuses.begin(), statuses.end(), [&](const TodoStatusData& s) { return s.id == *todo.statusId; });
  return status == statuses.end() ? kNoStatusColor : QRgb(status->color);
}

// Changes the colour on the nodes the controller already has, so they keep their places and the
// graph is not set again. A task without a node is skipped; syncGraph colours its node when it
// makes one.
void GraphScreenModel::recolor() {
  for (const Todo& todo : todos_)
    if (const GraphNodePtr node = controller_.node(QString::number(todo.id)))
      node->color = colorOf(todo, colorMode_, colorStatuses_);
  controller_.notifyListeners();
}

// The four forces are read from the controller, which holds their only copy here, while labels and
// colour mode are the page's own fields.
GraphSettingsResult GraphScreenModel::settings() const {
  return {.showLabels = showLabels_,
          .centerForce = controller_.centerForce(),
          .repulsion = controller_.repulsion(),
          .linkStrength = controller_.linkStrength(),
          .linkDistance = controller_.linkDistance(),
          .colorMode = colorMode_};
}

void GraphScreenModel::applySettings(const GraphSettingsResult& result) {
  controller_.setCenterForce(result.centerForce);
  controller_.setRepulsion(result.repulsion);
  controller_.setLinkStrength(result.linkStrength);
  controller_.setLinkDistance(result.linkDistance);
  showLabels_ = result.showLabels;
  // Any value other than Priority is stored as Status, so the page holds just these two modes.
  colorMode_ = result.colorMode == GraphColorMode::Priority ? GraphColorMode::Priority : GraphColorMode::Status;
  emit settingsChanged();
  // Comes after the new mode is stored, since recolor reads colorMode_; the tasks and statuses
  // already held are enough, and nothing is loaded.
  recolor();
}

}  // namespace vellora
