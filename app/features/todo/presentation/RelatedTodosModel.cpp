/*
 * Shows the tasks of a chosen id list in that list's order. New ids and the notifier's answers
 * both lead to refreshRows(), which matches the ids against the tasks loaded last; status changes
 * reach the rows through statuses_.
 */
#include "features/todo/presentation/RelatedTodosModel.h"

#include <algorithm>

#include "core/di/ProviderScope.h"
#include "features/todo/notifiers/TodoProviders.h"
#include "features/todo/presentation/TodoIdList.h"

namespace vellora {

RelatedTodosModel::RelatedTodosModel(QObject* parent) : ScopedModel(parent) {
  connect(&statuses_, &ActiveStatuses::changed, this, [this] { rows_.setStatuses(statuses_.statuses()); });
}

RelatedTodosModel::~RelatedTodosModel() = default;

QVariantList RelatedTodosModel::ids() const { return toIdList(ids_); }

void RelatedTodosModel::setIds(const QVariantList& ids) {
  std::vector<std::int64_t> values = fromIdList(ids);
  if (values == ids_) return;
  ids_ = std::move(values);
  emit idsChanged();
  // Removed ids leave the rows at once; added ones that are not loaded yet appear when the fetch
  // answers.
  refreshRows();
  fetch();
}

void RelatedTodosModel::bind(ProviderScope& scope) {
  statuses_.bind(scope);
  if (!repository_) repository_ = findTodoRepository(scope);
  if (!repository_) return;
  byIds_ = std::make_unique<GetTodosByIdsNotifier>(*repository_);
  connect(byIds_.get(), &StateNotifier::stateChanged, this, [this] {
    // Loading and error states leave loaded_ alone, so the rows stay during a reload.
    if (const auto* loaded = std::get_if<TodosByIdsLoaded>(&byIds_->state())) {
      loaded_ = loaded->todos;
      refreshRows();
    }
  });
  afterFirstFrame([this] { fetch(); });
}

void RelatedTodosModel::fetch() {
  // Ids set before bind() find no notifier here; the fetch after the first frame asks for them.
  if (byIds_) byIds_->getTodosByIds(ids_);
}

void RelatedTodosModel::refreshRows() {
  std::vector<Todo> shown;
  for (std::int64_t id : ids_) {
    // With ids 5, 2, 9 and only 2 and 5 loaded, the rows are 5, 2.
    const auto found = std::find_if(loaded_.begin(), loaded_.end(), [id](const Todo& todo) { return todo.id == id; });
    if (found != loaded_.end()) shown.push_back(*found);
  }
  rows_.setRows(std::move(shown));
}

}  // namespace vellora
