#pragma once

#include <QStringList>

namespace vellora {

class ProviderScope;

// Reads the task list page's tasks ahead of the page, so that they load while the page (and the main view around
// it) is being compiled and built; the page then takes that load over (TodoListNotifier::adoptLoadAhead). A scope
// without a container has no tasks to read: there every call does nothing.
class TodoListPrefetch {
 public:
  // Starts, on the shared list of `scope`, the first load of a list page that is about to be made: no search, no
  // filters, the active project (while the stored project is being found, already its tasks).
  static void start(ProviderScope& scope);
  // Starts it when `enabledViews` make the task list the home shell's first page: the list is enabled and the
  // calendar, the one view whose page comes before it, is not.
  static void startIfFirstPage(ProviderScope& scope, const QStringList& enabledViews);
  // For a home shell about to be shown in `scope`: once the stored views are read, startIfFirstPage with them.
  // The shell does the same when it reads the views, in case nobody did.
  static void startOnceViewsRead(ProviderScope& scope);
};

}  // namespace vellora
