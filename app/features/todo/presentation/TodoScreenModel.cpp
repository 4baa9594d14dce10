#include "features/todo/presentation/TodoScreenModel.h"

#include <utility>

#include "core/database/DatabaseError.h"
#include "core/di/ProviderScope.h"
#include "core/di/StatusOf.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/todo/TodoLogging.h"
#include "features/todo/notifiers/TodoProviders.h"
#include "features/todo/presentation/TodoRules.h"

namespace vellora {

namespace {

// A quick-created task lasts a day, not the editor's hour.
constexpr qint64 kQuickTaskSeconds = 86400;

}  // namespace

TodoScreenModel::TodoScreenModel(QObject* parent) : ScopedModel(parent) {
  searchPause_.setSingleShot(true);
  searchPause_.setInterval(kSearchPauseMs);
  connect(&searchPause_, &QTimer::timeout, this, &TodoScreenModel::takeSearch);
  connect(&statuses_, &ActiveStatuses::changed, this, [this] { rows_.setStatuses(statuses_.statuses()); });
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
  restoreGate_.bind(*activeProject_, *this, [this] { fetch(); });
  refreshList();
  // The first load, unless the project's restore has loaded already.
  afterFirstFrame([this] {
    if (!restoreGate_.hasLetLoad()) fetch();
  });
}

LoadStatus::Status TodoScreenModel::status() const {
  return statusOf<LoadStatus::Status, TodoListLoadingState, TodoListLoadedState, TodoListErrorState>(list_.get());
}

QString TodoScreenModel::errorText() const {
  const auto* error = list_ ? std::get_if<TodoListErrorState>(&list_->state()) : nullptr;
  return error ? error->message : QString();
}

void TodoScreenModel::followPatch(const TodoListChanges& changes) {
  rows_.apply(changes);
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
    clearedByCreate_ = false;
    emit searchTextChanged();
    // The refusal spoke of the text that was there.
    if (!creating_) setCreateState(false, {});
  }
  searchPause_.start();
}

void TodoScreenModel::searchEdited() { searchPause_.start(); }

void TodoScreenModel::takeSearch() {
  const GetAllTodosParams query = filters_.query(searchText_);
  if (std::exchange(clearedByCreate_, false) && query == query_) return;
  query_ = query;
  fetch();
}

void TodoScreenModel::applyFilters(const TodoFilterResult& result) {
  clearedByCreate_ = false;
  filters_ = result;
  emit filtersChanged();
  takeSearch();
}

void TodoScreenModel::fetch() {
  // Listing every project while the stored one is being found would cost a second whole load.
  if (!list_ || !restoreGate_.letsLoad()) return;
  const GetAllTodosParams params = query_.copyWith(activeProject_->activeId());
  if (!list_->adoptLoadAhead(params)) list_->loadTodos(params);
}

void TodoScreenModel::quickCreate() {
  if (creating_ || !create_) return;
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
                          .projectId = activeProject_->activeId()};
  setCreateState(true, {});
  // The list without the search is asked for before the task is written: the database answers in order, so the
  // new task reaches that list through its change event and comes first, where a task created in the editor or by
  // an agent comes. A load after the write would list it last (the list is in id order), and the search's own
  // answer would show it alone meanwhile.
  searchPause_.stop();
  if (const GetAllTodosParams unsearched = filters_.query(QString()); unsearched != query_) {
    query_ = unsearched;
    fetch();
  }
  create_->createTodo(params)
      .then(this,
            [this, title] {
              setCreateState(false, {});
              // Text typed while the task was being stored stays, and its search runs after the pause.
              if (searchText_ != title) return;
              setSearchText(QString());
              searchPause_.stop();
              clearedByCreate_ = true;
              emit quickCreated();
            })
      .onFailed(this, [this](const std::exception& error) {
        qCDebug(lcTodo).noquote() << "Quick create failed:" << error.what();
        const auto texts = LocaleChanger::textsOf(this);
        setCreateState(false, isDiskFull(error) ? texts->diskFull() : texts->todoSaveFailed());
        // The text stays for another try, and the list shows its search again.
        takeSearch();
      });
}

void TodoScreenModel::pageLeft() {
  if (!creating_) setCreateState(false, {});
}

void TodoScreenModel::setCreateState(bool creating, const QString& error) {
  if (creating == creating_ && error == createError_) return;
  creating_ = creating;
  createError_ = error;
  emit createChanged();
}

}  // namespace vellora
