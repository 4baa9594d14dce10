#include "features/todo/presentation/TodoScreenModel.h"

#include <utility>

#include "core/di/ProviderScope.h"
#include "core/di/StatusOf.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/todo/notifiers/TodoProviders.h"
#include "features/todo/presentation/TodoRules.h"

namespace vellora {

namespace {

// A quick-created task lasts a day, not the editor's hour.
constexpr qint64 kQuickTaskSeconds = 86400;

std::optional<std::int64_t> idOf(const ActiveProjectNotifier* activeProject) {
  if (!activeProject || !activeProject->state()) return std::nullopt;
  return activeProject->state()->id;
}

}  // namespace

TodoScreenModel::TodoScreenModel(QObject* parent) : ScopedModel(parent) {
  searchPause_.setSingleShot(true);
  searchPause_.setInterval(kSearchPauseMs);
  connect(&searchPause_, &QTimer::timeout, this, &TodoScreenModel::takeSearch);
  connect(&statuses_, &ActiveStatuses::changed, this, [this] { rows_.setStatuses(statuses_.statuses()); });
}

void TodoScreenModel::startFirstLoad(ProviderScope& scope) {
  const ActiveProjectNotifier& activeProject = scope.read(activeProjectProvider);
  // The page's first query: no search, no filters, the active project. While the stored project is being found,
  // its tasks are read already: should it be gone, the page's own first load asks again without it.
  const std::optional<std::int64_t> projectId =
      activeProject.restoring() ? activeProject.restoringId() : idOf(&activeProject);
  scope.read(todoListNotifier).loadAhead(GetAllTodosParams{}.copyWith(projectId));
}

void TodoScreenModel::bind(ProviderScope& scope) {
  list_ = scope.readShared(todoListNotifier);
  create_ = scope.readShared(todoCreateNotifier);
  activeProject_ = scope.readShared(activeProjectProvider);
  statuses_.bind(scope);
  connect(list_.get(), &TodoListNotifier::patched, this, &TodoScreenModel::followPatch);
  connect(list_.get(), &StateNotifier::stateChanged, this, &TodoScreenModel::refreshList);
  // Start-up may restore the project after the page's first load; a project chosen later changes the list too.
  connect(activeProject_.get(), &ActiveProjectNotifier::stateChanged, this, &TodoScreenModel::fetch);
  connect(activeProject_.get(), &ActiveProjectNotifier::restoringChanged, this, [this] {
    if (fetchDeferred_) fetch();
  });
  refreshList();
  // After the page's first frame, and only while it is still shown (unless the project's restore loaded first).
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (!fetched_) fetch();
      },
      Qt::QueuedConnection);
}

LoadStatus::Status TodoScreenModel::status() const {
  return statusOf<LoadStatus::Status, TodoListLoadingState, TodoListLoadedState, TodoListErrorState>(list_.get());
}

QString TodoScreenModel::errorText() const {
  const auto* error = list_ ? std::get_if<TodoListErrorState>(&list_->state()) : nullptr;
  return error ? error->message : QString();
}

void TodoScreenModel::followPatch(const TodoRepositoryEvent& event) {
  rows_.apply(event, list_->listedProjectId());
  patchFollowed_ = true;
}

void TodoScreenModel::refreshList() {
  // A patch the cards have followed already needs no look at the whole list; any other loaded state (a load's
  // answer) is compared whole.
  const bool followed = std::exchange(patchFollowed_, false);
  if (const auto* loaded = std::get_if<TodoListLoadedState>(&list_->state()); loaded && !followed)
    rows_.showTodos(loaded->todos);
  emit listChanged();
}

void TodoScreenModel::setSearchText(const QString& text) {
  if (text != searchText_) {
    searchText_ = text;
    emit searchTextChanged();
  }
  searchPause_.start();
}

void TodoScreenModel::searchEdited() { searchPause_.start(); }

void TodoScreenModel::takeSearch() {
  query_ = filters_.query(searchText_);
  fetch();
}

void TodoScreenModel::applyFilters(const TodoFilterResult& result) {
  filters_ = result;
  emit filtersChanged();
  takeSearch();
}

void TodoScreenModel::fetch() {
  if (!list_) return;
  // Listing every project while the stored one is being found would cost a second whole load.
  fetchDeferred_ = activeProject_->restoring();
  if (fetchDeferred_) return;
  fetched_ = true;
  const GetAllTodosParams params = query_.copyWith(activeProjectId());
  if (!list_->adoptLoadAhead(params)) list_->loadTodos(params);
}

std::optional<std::int64_t> TodoScreenModel::activeProjectId() const { return idOf(activeProject_.get()); }

void TodoScreenModel::quickCreate() {
  // Without text there is no quick-create button.
  if (creating_ || !create_ || searchText_.isEmpty()) return;
  const QString title = searchText_;
  if (const QString error = TodoRules::titleError(title, *LocaleChanger::textsOf(this)); !error.isEmpty()) {
    setCreateState(false, error);
    return;
  }
  const QDateTime now = now_();
  CreateTodoParams params{.title = title,
                          .description = QString(),
                          .startedAt = now,
                          .completedAt = now.addSecs(kQuickTaskSeconds),
                          .projectId = activeProjectId()};
  setCreateState(true, {});
  create_->createTodo(params)
      .then(this,
            [this, title] {
              setCreateState(false, {});
              // Text typed while the task was being stored stays.
              if (searchText_ == title) setSearchText(QString());
            })
      .onFailed(this, [this](const std::exception& error) { setCreateState(false, QString::fromUtf8(error.what())); });
}

void TodoScreenModel::setCreateState(bool creating, const QString& error) {
  if (creating == creating_ && error == createError_) return;
  creating_ = creating;
  createError_ = error;
  emit createChanged();
}

}  // namespace vellora
