#pragma once

#include "core/di/Provider.h"
#include "features/todo/notifiers/TodoStatusesNotifier.h"

namespace vellora {

// The statuses of the active project. Every change of the active project, and every invalidation after a status
// edit, replaces the notifier with a new one that loads afresh; watchers follow ProviderScope::invalidated.
extern const Provider<TodoStatusesNotifier> todoStatusesNotifierProvider;

}  // namespace vellora
