/*
 * Builds a statuses notifier for the project that is active now, and has the scope replace it
 * whenever the active project's state changes. Without an active project the notifier is returned
 * unloaded, in its initial state.
 */
#include "features/todo/notifiers/TodoStatusesProvider.h"

#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/todo/data/TodoRepository.h"

namespace vellora {

const Provider<TodoStatusesNotifier> todoStatusesNotifierProvider([](ProviderScope& scope) {
  RootContainer& container = scope.read(dependProvider);
  ActiveProjectNotifier& activeProject = scope.read(activeProjectProvider);
  auto notifier = std::make_shared<TodoStatusesNotifier>(*container.todoRepository);
  // The connection dies with this notifier, so only the current one reacts.
  QObject::connect(&activeProject, &ActiveProjectNotifier::stateChanged, notifier.get(),
                   [&scope] { scope.invalidate(todoStatusesNotifierProvider); });
  // loadStatuses sets the loading state before it returns, so the first reader of a project's
  // notifier does not meet the initial state.
  if (const std::optional<std::int64_t> projectId = activeProject.activeId()) notifier->loadStatuses(*projectId);
  return notifier;
});

}  // namespace vellora
