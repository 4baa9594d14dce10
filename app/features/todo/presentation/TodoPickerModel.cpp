/*
 * Lets the user search tasks and pick several of them. A new search text loads the list again
 * through the model's own notifier; each state change then rebuilds the rows without the excluded
 * tasks. The selection is kept apart from the rows, so a pick survives a search that no longer
 * shows it.
 */
#include "features/todo/presentation/TodoPickerModel.h"

#include <algorithm>

#include "core/di/ProviderScope.h"
#include "core/di/StatusOf.h"
#include "features/todo/notifiers/TodoProviders.h"
#include "features/todo/presentation/TodoIdList.h"

namespace vellora {

TodoPickerModel::TodoPickerModel(QObject* parent) : ScopedModel(parent) {
  connect(&statuses_, &ActiveStatuses::changed, this, [this] { rows_.setStatuses(statuses_.statuses()); });
}

TodoPickerModel::~TodoPickerModel() = default;

QVariantList TodoPickerModel::excludedIds() const { return toIdList(excluded_); }

void TodoPickerModel::setExcludedIds(const QVariantList& ids) {
  std::vector<std::int64_t> values = fromIdList(ids);
  // Compared after repeats are dropped, so a list that differs only in repeats signals nothing.
  if (values == excluded_) return;
  excluded_ = std::move(values);
  emit excludedIdsChanged();
  // Filters the tasks already loaded again; no new query is needed.
  refreshList();
}

QVariantList TodoPickerModel::selectedIds() const { return toIdList(selected_); }

void TodoPickerModel::setSelectedIds(const QVariantList& ids) {
  std::vector<std::int64_t> values = fromIdList(ids);
  if (values == selected_) return;
  selected_ = std::move(values);
  emit selectedIdsChanged();
}

void TodoPickerModel::setSearchText(const QString& text) {
  if (text == searchText_) return;
  searchText_ = text;
  emit searchTextChanged();
  fetch();
}

void TodoPickerModel::toggle(qint64 id) {
  const auto found = std::find(selected_.begin(), selected_.end(), id);
  if (found != selected_.end())
    selected_.erase(found);
  else
    selected_.push_back(id);
  emit selectedIdsChanged();
}

void TodoPickerModel::bind(ProviderScope& scope) {
  statuses_.bind(scope);
  // A repository that is already set wins over the scope's; with neither, no list is made and the
  // status has no notifier to read.
  if (!repository_) repository_ = findTodoRepository(scope);
  if (!repository_) return;
  list_ = std::make_unique<TodoListNotifier>(*repository_);
  connect(list_.get(), &StateNotifier::stateChanged, this, &TodoPickerModel::refreshList);
  afterFirstFrame([this] { fetch(); });
}

void TodoPickerModel::fetch() {
  // Before `bind` has made the list this does nothing, but the text is kept and the first fetch
  // uses it.
  if (list_) list_->loadTodos(GetAllTodosParams{.search = searchText_});
}

LoadStatus::Status TodoPickerModel::status() const {
  return statusOf<LoadStatus::Status, TodoListLoadingState, TodoListLoadedState, TodoListErrorState>(list_.get());
}

void TodoPickerModel::refreshList() {
  std::vector<Todo> offered;
  // In the loading and error states nothing is offered, so the rows are emptied, and `listChanged`
  // still goes out for the new status.
  if (const auto* loaded = list_ ? std::get_if<TodoListLoadedState>(&list_->state()) : nullptr) {
    for (const Todo& todo : loaded->todos)
      if (std::find(excluded_.begin(), excluded_.end(), todo.id) == excluded_.end()) offered.push_back(todo);
  }
  rows_.setRows(std::move(offered));
  emit listChanged();
}

}  // namespace vellora
