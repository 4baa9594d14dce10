/*
 * Runs the prefetch against a scope whose storage, repositories and view notifier are fakes or
 * built on fakes. Each case stores a list of views, lets the view notifier load it and counts the
 * list queries that reach the scripted repository. The order of reading and prefetching is swapped
 * to cover both paths.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TestHelpers.h"
#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "fakes/FakeLocaleStorage.h"
#include "fakes/FakeProjectRepository.h"
#include "fakes/ScriptedTodoRepository.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/todo/notifiers/TodoListPrefetch.h"
#include "features/views/data/ViewService.h"
#include "features/views/notifiers/TodoViewNotifier.h"

using namespace vellora;

namespace {

// Before the shell exists, the stored views decide whether its first page is the task list, whose tasks are then
// read at once; any other first page reads nothing. Views read before the call count as well as views read after.
TEST(TodoListPrefetchTest, TheTaskListAsTheShellsFirstPageStartsItsLoadAhead) {
  // A chat stored ahead of the list does not take the first page from it, but a calendar does, so
  // the same "list" in second place gives 1 load in one case and 0 in another.
  const struct {
    const char* views;
    std::size_t loads;
  } cases[] = {{"list,kanban", 1},
               {"chat,list", 1},
               {"kanban,graph", 0},
               {"calendar,list,kanban,graph,goals,timeline,chat", 0},
               {"", 0}};
  for (const bool viewsReadFirst : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.views) + (viewsReadFirst ? ", views read first" : ", views read later"));
      auto storage = std::make_shared<test::FakeLocaleStorage>();
      storage->values[ViewService::kActiveViewsKey] = QString::fromLatin1(c.views);
      test::ScriptedTodoRepository todos;
      test::FakeProjectRepository projects;
      ProviderScope scope;
      scope.overrideWith(dependProvider, todos.container());
      scope.overrideWith(activeProjectProvider, std::make_shared<ActiveProjectNotifier>(projects, *storage));
      scope.overrideWith(todoViewNotifier, std::make_shared<TodoViewNotifier>(std::make_shared<ViewService>(storage)));
      const auto viewsRead = [&] { return scope.read(todoViewNotifier).loaded(); };
      if (viewsReadFirst) {
        ASSERT_TRUE(test::waitUntil(viewsRead));
      }
      TodoListPrefetch::startOnceViewsRead(scope);
      ASSERT_TRUE(test::waitUntil(viewsRead));
      // The views may be loaded before the work that waits on them has run. One more pass of the
      // event loop keeps an expected 0 from passing too early.
      QCoreApplication::processEvents();
      EXPECT_EQ(todos.listQueries.size(), c.loads);
    }
  }
}

TEST(TodoListPrefetchTest, AScopeWithoutAContainerReadsNothing) {
  ProviderScope scope;
  TodoListPrefetch::startOnceViewsRead(scope);
  TodoListPrefetch::startIfFirstPage(scope, {"list"});
  // Even with "list" named first, neither call may go as far as building the view notifier.
  EXPECT_FALSE(scope.isBuilt(todoViewNotifier));
}

}  // namespace
