#include "features/todo/notifiers/TodoListPrefetch.h"

#include <QObject>
#include <cstdint>
#include <optional>

#include "core/di/ProviderScope.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/todo/notifiers/TodoProviders.h"
#include "features/views/data/TodoView.h"
#include "features/views/notifiers/TodoViewNotifier.h"

namespace vellora {

namespace {

// The shell's pages follow the views' fixed order: its first page is that of the first enabled view.
bool listIsFirstPage(const QStringList& enabledViews) {
  for (TodoView view : kAllTodoViews)
    if (enabledViews.contains(todoViewName(view))) return view == TodoView::list;
  return false;
}

}  // namespace

void TodoListPrefetch::start(ProviderScope& scope) {
  const ActiveProjectNotifier& activeProject = scope.read(activeProjectProvider);
  // The page's first query: no search, no filters, the active project. While the stored project is being found,
  // its tasks are read already: should it be gone, the page's own first load asks again without it.
  const std::optional<std::int64_t> projectId =
      activeProject.restoring() ? activeProject.restoringId() : activeProject.activeId();
  scope.read(todoListNotifier).loadAhead(GetAllTodosParams{}.copyWith(projectId));
}

void TodoListPrefetch::startIfFirstPage(ProviderScope& scope, const QStringList& enabledViews) {
  if (!listIsFirstPage(enabledViews)) return;
  try {
    start(scope);
  } catch (const UnimplementedProviderError&) {
    // A scope without a container: the page finds no tasks either.
  }
}

void TodoListPrefetch::startOnceViewsRead(ProviderScope& scope) {
  TodoViewNotifier* views = nullptr;
  try {
    views = &scope.read(todoViewNotifier);
  } catch (const UnimplementedProviderError&) {
    return;  // a scope without a container (a bare QML engine) has no tasks to read
  }
  if (views->loaded()) {
    startIfFirstPage(scope, views->viewNames());
    return;
  }
  QObject::connect(
      views, &TodoViewNotifier::stateChanged, &scope, [&scope, views] { startIfFirstPage(scope, views->viewNames()); },
      Qt::ConnectionType(Qt::AutoConnection | Qt::SingleShotConnection));
}

}  // namespace vellora
