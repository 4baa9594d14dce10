#pragma once

#include "core/di/Provider.h"
#include "features/todo/notifiers/TodoFromDayNotifier.h"
#include "features/todo/notifiers/TodoListNotifier.h"
#include "features/todo/notifiers/TodoLookupNotifiers.h"
#include "features/todo/notifiers/TodoWriteNotifiers.h"

namespace vellora {

// The task states, each one instance per scope built over the container's task repository on first read and
// kept for the scope's life (the statuses have a provider of their own, rebuilt per project).

// The task list page's list. Screens that search for their own purpose build their own TodoListNotifier.
extern const Provider<TodoListNotifier> todoListNotifier;
// The calendar's range.
extern const Provider<TodoFromDayNotifier> todoFromDayNotifierProvider;
// The editor's and quick create's writes.
extern const Provider<TodoCreateNotifier> todoCreateNotifier;
extern const Provider<TodoUpdateNotifier> todoUpdateNotifier;
// The delete confirmation's.
extern const Provider<TodoDeleteNotifier> todoDeleteNotifier;
// The editor's task, its related tasks and the related-tasks section's chosen tasks.
extern const Provider<TodoByIdNotifier> todoByIdNotifier;
extern const Provider<GetRelatedTodoNotifier> relatedTodoNotifierProvider;
extern const Provider<GetTodosByIdsNotifier> todosByIdsNotifierProvider;
// The dependency graph's relations.
extern const Provider<GetRalationsNotifier> relationsNotifierProvider;

// The container's task repository, for a screen that keeps a state of its own over it (the task picker's own
// list, the related-task section's tasks, the editor following a deletion); null as `findContainer` says.
[[nodiscard]] TodoRepository* findTodoRepository(ProviderScope& scope);

}  // namespace vellora
