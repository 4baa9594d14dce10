#include "features/graph/presentation/GraphScreenModel.h"

#include <QSet>
#include <algorithm>

#include "core/di/ProviderScope.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/todo/notifiers/TodoProviders.h"

namespace vellora {

namespace {

constexpr double kNodeSize = 50;

}  // namespace

GraphScreenModel::GraphScreenModel(QObject* parent) : ScopedModel(parent) {
  connect(&statuses_, &ActiveStatuses::changed, this, [this] {
    if (statuses_.loaded()) recolor();
  });
}

GraphScreenModel::~GraphScreenModel() = default;

void GraphScreenModel::bind(ProviderScope& scope) {
  statuses_.bind(scope);
  activeProject_ = scope.readShared(activeProjectProvider);
  relationsNotifier_ = scope.readShared(relationsNotifierProvider);
  repository_ = findTodoRepository(scope);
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
  followRelations();
  afterFirstFrame([this] { load(activeProject_->activeId()); });
}

void GraphScreenModel::load(std::optional<std::int64_t> projectId) {
  if (!projectId || !list_) return;
  loadedProject_ = projectId;
  list_->loadTodos(GetAllTodosParams{.projectId = projectId});
  relationsNotifier_->getRalationss();
}

void GraphScreenModel::refresh() {
  if (activeProject_) load(activeProject_->activeId());
}

void GraphScreenModel::followTodos() {
  const auto* loaded = std::get_if<TodoListLoadedState>(&list_->state());
  if (!loaded) return;
  todos_ = loaded->todos;
  syncGraph();
  relationsNotifier_->getRalationss();
}

void GraphScreenModel::followRelations() {
  const auto* loaded = std::get_if<RalationsLoaded>(&relationsNotifier_->state());
  if (!loaded) return;
  relations_ = loaded->relations;
  syncGraph();
}

void GraphScreenModel::syncGraph() {
  std::vector<QString> ids;
  ids.reserve(todos_.size());
  for (const Todo& todo : todos_) ids.push_back(QString::number(todo.id));
  const QSet<QString> present(ids.begin(), ids.end());
  std::vector<GraphLink> links;
  std::vector<std::pair<QString, QString>> shownLinks;
  for (const TodoTodoTableData& row : relations_) {
    GraphLink link{QString::number(row.parentId), QString::number(row.childId)};
    if (present.contains(link.sourceId) && present.contains(link.targetId))
      shownLinks.emplace_back(link.sourceId, link.targetId);
    links.push_back(std::move(link));
  }
  std::sort(ids.begin(), ids.end());
  std::sort(shownLinks.begin(), shownLinks.end());
  const std::vector<TodoStatusData>& statuses = statuses_.statuses();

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
  shownIds_ = std::move(ids);
  shownLinks_ = std::move(shownLinks);
  controller_.setGraph(std::move(nodes), links);
}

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

void GraphScreenModel::recolor() {
  const std::vector<TodoStatusData>& statuses = statuses_.statuses();
  for (const Todo& todo : todos_)
    if (const GraphNodePtr node = controller_.node(QString::number(todo.id)))
      node->color = colorOf(todo, colorMode_, statuses);
  controller_.notifyListeners();
}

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
  colorMode_ = result.colorMode == GraphColorMode::Priority ? GraphColorMode::Priority : GraphColorMode::Status;
  emit settingsChanged();
  recolor();
}

}  // namespace vellora
