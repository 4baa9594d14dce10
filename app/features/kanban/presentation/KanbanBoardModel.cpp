#include "features/kanban/presentation/KanbanBoardModel.h"

#include <algorithm>
#include <set>

#include "core/database/DatabaseError.h"
#include "core/di/ProviderScope.h"
#include "core/di/StatusOf.h"
#include "features/kanban/KanbanLogging.h"
#include "features/kanban/notifiers/KanbanProviders.h"
#include "features/kanban/presentation/KanbanOrder.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/todo/data/TodoRepository.h"
#include "features/todo/notifiers/TodoProviders.h"

namespace vellora {

KanbanBoardModel::KanbanBoardModel(QObject* parent) : ScopedModel(parent) {
  connect(&statuses_, &ActiveStatuses::changed, this, &KanbanBoardModel::rebuild);
}

KanbanBoardModel::~KanbanBoardModel() = default;

void KanbanBoardModel::bind(ProviderScope& scope) {
  list_ = scope.readShared(kanbanListNotifier);
  activeProject_ = scope.readShared(activeProjectProvider);
  todos_ = findTodoRepository(scope);
  statuses_.bind(scope);
  connect(list_.get(), &KanbanListNotifier::patchedInPlace, this, &KanbanBoardModel::followPatch);
  connect(list_.get(), &StateNotifier::stateChanged, this, &KanbanBoardModel::rebuild);
  // Start-up may restore the project after the page's first load; a project chosen later changes the board too.
  connect(activeProject_.get(), &ActiveProjectNotifier::stateChanged, this, &KanbanBoardModel::fetch);
  restoreGate_.bind(*activeProject_, *this, [this] { fetch(); });
  rebuild();
  // The first load, unless the project's restore has loaded already.
  afterFirstFrame([this] {
    if (!restoreGate_.hasLetLoad()) fetch();
  });
}

bool KanbanBoardModel::showsActiveProject() const {
  if (!list_ || !activeProject_) return false;
  const std::optional<std::int64_t> project = activeProject_->activeId();
  return project && list_->listedProjectId() == project;
}

LoadStatus::Status KanbanBoardModel::status() const {
  if (!showsActiveProject()) return LoadStatus::Loading;
  return statusOf<LoadStatus::Status, KanbanListLoadingState, KanbanListLoadedState, KanbanListErrorState>(
      list_->state());
}

QString KanbanBoardModel::errorText() const {
  const auto* error = showsActiveProject() ? std::get_if<KanbanListErrorState>(&list_->state()) : nullptr;
  return error ? error->message : QString();
}

void KanbanBoardModel::fetch() {
  if (!list_) return;
  if (restoreGate_.letsLoad()) {
    // Without a project nothing is loaded: the board goes on showing its progress ring.
    if (const std::optional<std::int64_t> project = activeProject_->activeId())
      list_->loadTodos(GetAllTodosParams{}.copyWith(project));
  }
  // Another project's tasks go at once, not when the new ones come in.
  rebuild();
}

KanbanCardsModel* KanbanBoardModel::cardsFor(std::int64_t key) {
  std::unique_ptr<KanbanCardsModel>& cards = cards_[key];
  if (!cards) cards = std::make_unique<KanbanCardsModel>();
  return cards.get();
}

void KanbanBoardModel::followPatch(const std::vector<Todo>& rows) {
  // An agent renaming one task of a 10,000-task column must not sort and copy the whole board: the cards are
  // replaced in their columns, and the columns and their counts stay as they are.
  if (rebuilds_ == 0 || !showsActiveProject()) return;
  for (const Todo& row : rows) {
    const auto cards = cards_.find(row.statusId.value_or(KanbanColumnRow::kNoStatusKey));
    if (cards != cards_.end()) cards->second->replaceCard(KanbanCard::of(row));
  }
  patchFollowed_ = true;
}

void KanbanBoardModel::rebuild() {
  if (std::exchange(patchFollowed_, false)) return;
  const auto* loaded = showsActiveProject() ? std::get_if<KanbanListLoadedState>(&list_->state()) : nullptr;
  std::vector<KanbanColumnRow> columns;
  std::set<std::int64_t> standing;
  if (loaded) {
    ++rebuilds_;
    // Only the statuses of the listed project make columns: while another project's are still in, only
    // "No Status" stands.
    std::vector<TodoStatusData> statuses;
    for (const TodoStatusData& status : statuses_.statuses())
      if (status.projectId == list_->listedProjectId()) statuses.push_back(status);
    const std::vector<KanbanColumnLayout> layout = KanbanOrder::arrange(loaded->todos, statuses);
    columns.reserve(layout.size());
    for (const KanbanColumnLayout& column : layout) {
      const std::int64_t key = column.statusId.value_or(KanbanColumnRow::kNoStatusKey);
      // A status listed twice makes one column.
      if (!standing.insert(key).second) continue;
      std::vector<KanbanCard> cards;
      cards.reserve(column.tasks.size());
      for (const std::size_t task : column.tasks) cards.push_back(KanbanCard::of(loaded->todos[task]));
      KanbanCardsModel* model = cardsFor(key);
      model->setCards(std::move(cards));
      columns.push_back({key, column.statusId, column.title, column.color, model, int(column.tasks.size())});
    }
  }
  columns_.setRows(std::move(columns));
  // The cards of a column that went stay until its delegate, which may still read them, is gone.
  for (auto it = cards_.begin(); it != cards_.end();) {
    if (standing.count(it->first) != 0) {
      ++it;
      continue;
    }
    it->second.release()->deleteLater();
    it = cards_.erase(it);
  }
  emit boardChanged();
}

int KanbanBoardModel::columnOf(qint64 todoId) const {
  const std::vector<KanbanColumnRow>& columns = columns_.rows();
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i].cards->rowOf(todoId) >= 0) return int(i);
  return -1;
}

void KanbanBoardModel::drop(int column, int slot, qint64 todoId) {
  if (column < 0 || column >= columns_.rowCount()) return;
  const KanbanColumnRow& target = columns_.rows()[std::size_t(column)];
  const std::size_t targetIndex = slot < 0 ? std::size_t(target.count) : std::size_t(slot);
  move(target.statusId, KanbanOrder::dropOrder(target.cards->ids(), todoId, targetIndex));
}

bool KanbanBoardModel::moveByKey(qint64 todoId, int columnStep, int rowStep) {
  const int from = columnOf(todoId);
  if (from < 0) return false;
  const std::vector<KanbanColumnRow>& columns = columns_.rows();
  const KanbanColumnRow& source = columns[std::size_t(from)];
  const int row = source.cards->rowOf(todoId);
  if (columnStep != 0) {
    const int to = from + (columnStep < 0 ? -1 : 1);
    if (to < 0 || to >= int(columns.size())) return false;
    drop(to, std::min(row, columns[std::size_t(to)].count), todoId);
    return true;
  }
  // Over the card above, or over the slot of the card after the one below.
  if (rowStep < 0 && row > 0) {
    drop(from, row - 1, todoId);
    return true;
  }
  if (rowStep > 0 && row + 1 < source.count) {
    drop(from, row + 2, todoId);
    return true;
  }
  return false;
}

void KanbanBoardModel::move(std::optional<std::int64_t> statusId, std::vector<std::int64_t> order) {
  if (!todos_ || order.empty()) return;
  setMoveError({});
  // Not awaited: the cards move when the write's change events come back, and a failed write moves none.
  todos_->moveTodos(statusId, order).onFailed(this, [this](const std::exception& error) {
    qCDebug(lcKanban).noquote() << "Moving tasks on the board failed:" << error.what();
    const auto texts = LocaleChanger::textsOf(this);
    setMoveError(isDiskFull(error) ? texts->diskFull() : texts->todoSaveFailed());
  });
}

void KanbanBoardModel::setMoveError(const QString& error) {
  if (error == moveError_) return;
  moveError_ = error;
  emit moveErrorChanged();
}

}  // namespace vellora
