/*
 * Builds the task notifiers from a scope. One template makes the factories of all nine providers:
 * a factory reads the container and gives its task repository by reference to the new notifier.
 * findTodoRepository reaches the same repository for screens that own their notifier, and turns a
 * failed read into null.
 */
#include "features/todo/notifiers/TodoProviders.h"

#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "features/todo/TodoLogging.h"
#include "features/todo/data/TodoRepository.h"

namespace vellora {

namespace {

// A provider of a notifier that takes only the task repository.
template <class Notifier>
std::function<std::shared_ptr<Notifier>(ProviderScope&)> overTaskRepository() {
  // The repository is dereferenced, so the container must hold one by now; unlike
  // findTodoRepository, nothing here catches a failed read.
  return [](ProviderScope& scope) { return std::make_shared<Notifier>(*scope.read(dependProvider).todoRepository); };
}

}  // namespace

// The factories read dependProvider only when they are called, so these globals do not need it to
// be constructed before them.
const Provider<TodoListNotifier> todoListNotifier(overTaskRepository<TodoListNotifier>());
const Provider<TodoFromDayNotifier> todoFromDayNotifierProvider(overTaskRepository<TodoFromDayNotifier>());
const Provider<TodoCreateNotifier> todoCreateNotifier(overTaskRepository<TodoCreateNotifier>());
const Provider<TodoUpdateNotifier> todoUpdateNotifier(overTaskRepository<TodoUpdateNotifier>());
const Provider<TodoDeleteNotifier> todoDeleteNotifier(overTaskRepository<TodoDeleteNotifier>());
const Provider<TodoByIdNotifier> todoByIdNotifier(overTaskRepository<TodoByIdNotifier>());
const Provider<GetRelatedTodoNotifier> relatedTodoNotifierProvider(overTaskRepository<GetRelatedTodoNotifier>());
const Provider<GetTodosByIdsNotifier> todosByIdsNotifierProvider(overTaskRepository<GetTodosByIdsNotifier>());
const Provider<GetRalationsNotifier> relationsNotifierProvider(overTaskRepository<GetRalationsNotifier>());

TodoRepository* findTodoRepository(ProviderScope& scope) {
  try {
    // The container keeps ownership; callers must not delete the pointer and must test it for
    // null.
    return scope.read(dependProvider).todoRepository.get();
  } catch (const std::exception& error) {
    qCDebug(lcTodo).noquote() << "No task repository in this scope:" << error.what();
    return nullptr;
  }
}

}  // namespace vellora
