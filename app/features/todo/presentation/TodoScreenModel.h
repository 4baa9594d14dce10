#pragma once

#include <QtQml/qqmlregistration.h>

#include <QDateTime>
#include <QTimer>
#include <functional>
#include <memory>

#include "core/ui/ScopedModel.h"
#include "core/ui/ScreenStatus.h"
#include "features/project/notifiers/ProjectRestoreGate.h"
#include "features/todo/data/GetAllTodosParams.h"
#include "features/todo/presentation/ActiveStatuses.h"
#include "features/todo/presentation/TodoFilterResult.h"
#include "features/todo/presentation/TodoRowsModel.h"

namespace vellora {

class ActiveProjectNotifier;
class TodoCreateNotifier;
class TodoListNotifier;

// The task list page: the active project's tasks (every project's while none is active) through the shared task
// list, narrowed by the search text after a 200 ms pause in typing and by the filter sheet at once, and quick
// create from the search text. The page loads once its first frame is up (taking over the load the shell started
// ahead of it, if any) and again whenever the active project is restored or changes.
class TodoScreenModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ELEMENT
  // Loading, Loaded or Error, after the shared list's state.
  Q_PROPERTY(vellora::LoadStatus::Status status READ status NOTIFY listChanged)
  // The load's error text while the status is Error.
  Q_PROPERTY(QString errorText READ errorText NOTIFY listChanged)
  // The cards, in the shared list's order.
  Q_PROPERTY(vellora::KeyedRowsModelBase* todos READ todos CONSTANT)
  // The search field's text, unchanged (spaces count); every change restarts the pause.
  Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
  // The filter sheet's last result, which the sheet opens with next time.
  Q_PROPERTY(vellora::TodoFilterResult filters READ filters NOTIFY filtersChanged)
  // The filter button's badge: selected priorities plus selected statuses (the urgent filter does not count).
  Q_PROPERTY(int filterCount READ filterCount NOTIFY filtersChanged)
  // A quick create is being stored; further taps do nothing.
  Q_PROPERTY(bool creating READ creating NOTIFY createChanged)
  // Why the last quick create was refused or failed, until the search text changes or the page is left; empty
  // otherwise.
  Q_PROPERTY(QString createError READ createError NOTIFY createChanged)

 public:
  static constexpr int kSearchPauseMs = 200;

  explicit TodoScreenModel(QObject* parent = nullptr);

  [[nodiscard]] LoadStatus::Status status() const;
  [[nodiscard]] QString errorText() const;
  [[nodiscard]] TodoRowsModel* todos() { return &rows_; }
  [[nodiscard]] QString searchText() const { return searchText_; }
  void setSearchText(const QString& text);
  [[nodiscard]] const TodoFilterResult& filters() const { return filters_; }
  [[nodiscard]] int filterCount() const { return filters_.count(); }
  [[nodiscard]] bool creating() const { return creating_; }
  [[nodiscard]] QString createError() const { return createError_; }

  // The cursor or selection moved: searches again after the pause, with the same text.
  Q_INVOKABLE void searchEdited();
  // Takes the filter sheet's result and loads at once.
  Q_INVOKABLE void applyFilters(const vellora::TodoFilterResult& result);
  // Creates a task titled with the search text as it stands, starting now and lasting a day, in the active
  // project; the search field is cleared once it is stored. A blank or too long text is refused with the reason.
  Q_INVOKABLE void quickCreate();
  // The page went out of sight: a refusal shown under quick create goes with it.
  Q_INVOKABLE void pageLeft();

  // The time quick create starts a task at; tests fix it.
  void setClock(std::function<QDateTime()> now) { now_ = std::move(now); }
  // The query of the last search or filter change, without project.
  [[nodiscard]] const GetAllTodosParams& query() const { return query_; }

 signals:
  void listChanged();
  void searchTextChanged();
  void filtersChanged();
  void createChanged();
  // A quick-created task was stored; it is the list's first card.
  void quickCreated();

 protected:
  void bind(ProviderScope& scope) override;

 private:
  void fetch();
  void followPatch(const TodoListChanges& changes);
  void refreshList();
  void takeSearch();
  void setCreateState(bool creating, const QString& error);

  std::shared_ptr<TodoListNotifier> list_;
  // A load waits for the active project to be restored.
  ProjectRestoreGate restoreGate_;
  // The cards have followed the patch whose stateChanged comes next (TodoListNotifier::patched precedes it).
  bool patchFollowed_ = false;
  std::shared_ptr<TodoCreateNotifier> create_;
  std::shared_ptr<ActiveProjectNotifier> activeProject_;
  ActiveStatuses statuses_;
  TodoRowsModel rows_;
  QTimer searchPause_;
  QString searchText_;
  TodoFilterResult filters_;
  GetAllTodosParams query_;
  bool creating_ = false;
  QString createError_;
  // The field was cleared by a stored quick create whose list is loaded already: the search step that the
  // clearing starts needs no second load.
  bool clearedByCreate_ = false;
  std::function<QDateTime()> now_ = [] { return QDateTime::currentDateTime(); };
};

}  // namespace vellora
