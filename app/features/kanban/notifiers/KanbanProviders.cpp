/*
 * Builds the board's list notifier over the task repository taken from the scope's dependProvider,
 * which the notifier holds by reference.
 */
#include "features/kanban/notifiers/KanbanProviders.h"

#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "features/todo/data/TodoRepository.h"

namespace vellora {

const Provider<KanbanListNotifier> kanbanListNotifier([](ProviderScope& scope) {
  return std::make_shared<KanbanListNotifier>(*scope.read(dependProvider).todoRepository);
});

}  // namespace vellora
