// The task list's costs over 10,000 tasks: one change event from the repository to the list page's cards, on
// the path the page takes (goal: under 1 ms), a turn's burst of 50 new tasks, the same event if the cards compared the
// whole list instead (what the row-by-row path saves), and a search answer replacing the cards (goal: within one 16 ms
// frame).
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "BenchRunner.h"
#include "core/di/ProviderScope.h"
#include "fakes/FakeLocaleStorage.h"
#include "fakes/FakeProjectRepository.h"
#include "fakes/ScriptedTodoRepository.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/todo/notifiers/TodoListNotifier.h"
#include "features/todo/notifiers/TodoProviders.h"
#include "features/todo/notifiers/TodoStatusesProvider.h"
#include "features/todo/presentation/TodoRowsModel.h"
#include "features/todo/presentation/TodoScreenModel.h"

namespace {

using namespace vellora;

std::vector<Todo> tasks(int count) {
  std::vector<Todo> todos;
  const QDateTime start(QDate(2025, 5, 3), QTime(9, 0), Qt::LocalTime);
  for (int i = 1; i <= count; ++i) {
    Todo todo;
    todo.id = i;
    todo.title = QStringLiteral("Task number %1 of the quarter").arg(i);
    todo.description = QStringLiteral("Some notes about task %1").arg(i);
    todo.startedAt = start.addSecs(i * 60);
    todo.completedAt = start.addSecs(i * 60 + 3600);
    todo.priority = TodoPriority(i % 3);
    todo.statusId = i % 3 + 1;
    todo.projectId = 1;
    todos.push_back(todo);
  }
  return todos;
}

// The list page of project 1 over a scripted repository, its first load answered with 10,000 tasks.
struct ListPage {
  ListPage() {
    const Project home = projects.add("Home");
    activeProject = std::make_shared<ActiveProjectNotifier>(projects, storage);
    list = std::make_shared<TodoListNotifier>(repository);
    scope.overrideWith(activeProjectProvider, activeProject);
    scope.overrideWith(todoListNotifier, list);
    scope.overrideWith(todoCreateNotifier, std::make_shared<TodoCreateNotifier>(repository));
    scope.overrideWith(todoStatusesNotifierProvider, std::make_shared<TodoStatusesNotifier>(repository));
    bench::awaitResult(activeProject->setActiveProject(home));
    page.setScope(scope);
    QCoreApplication::processEvents();
    repository.lists.back().answer(tasks(10000));
    QCoreApplication::processEvents();
  }
  [[nodiscard]] const std::vector<Todo>& listed() const { return std::get<TodoListLoadedState>(list->state()).todos; }

  test::ScriptedTodoRepository repository;
  test::FakeProjectRepository projects;
  test::FakeLocaleStorage storage;
  std::shared_ptr<ActiveProjectNotifier> activeProject;
  std::shared_ptr<TodoListNotifier> list;
  ProviderScope scope;
  TodoScreenModel page;
};

// Runs one change event of `kind` (0: an update, 1: an addition, 2: a removal) about the middle one of the
// 10,000 tasks through `follow` per iteration; the event after it, untimed, puts the list back. Updates alternate
// between two titles, so that each one changes its card.
template <class Follow>
void eachEvent(benchmark::State& state, Follow follow) {
  const int kind = int(state.range(0));
  const std::vector<Todo> list = tasks(10000);
  Todo added = list[5000];
  added.id = 20000;
  bool odd = false;
  for (auto _ : state) {
    Todo changed = list[5000];
    changed.title += (odd = !odd) ? QLatin1Char('!') : QLatin1Char('?');
    if (kind == 0) follow(TodoRepositoryUpdateEvent{changed});
    if (kind == 1) follow(TodoRepositoryAddEvent{added});
    if (kind == 2) follow(TodoRepositoryRemoveEvent{list[5000]});
    state.PauseTiming();
    if (kind == 1) follow(TodoRepositoryRemoveEvent{added});
    if (kind == 2) follow(TodoRepositoryAddEvent{changed});
    state.ResumeTiming();
  }
}

// One change event from the repository's signal through the shared task list to the page's cards.
void patchOneEvent(benchmark::State& state) {
  ListPage list;
  eachEvent(state, [&list](const TodoRepositoryEvent& event) {
    list.repository.announce(event);
    QCoreApplication::processEvents();
  });
  if (list.page.todos()->rows() != list.listed()) state.SkipWithError("the cards lost the list");
}
// 0: an update, 1: an addition, 2: a removal.
BENCHMARK(patchOneEvent)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The same event if the cards compared the patched list with the shown one.
void patchOneEventThroughTheWholeList(benchmark::State& state) {
  std::vector<Todo> list = tasks(10000);
  TodoRowsModel rows;
  rows.setRows(list);
  eachEvent(state, [&](const TodoRepositoryEvent& event) {
    TodoListNotifier::patch(list, {event}, 1);
    rows.setRows(list);
  });
}
BENCHMARK(patchOneEventThroughTheWholeList)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A turn of the event loop in which agents created 50 tasks, from the repository's signal to the page's cards
// (goal: one pass, well under a frame; 50 times patchOneEvent/1 if each event were applied alone). The removals
// after it, untimed, put the list back.
void patchABurstOfAdditions(benchmark::State& state) {
  ListPage list;
  std::vector<Todo> added = tasks(50);
  for (Todo& todo : added) todo.id += 20000;
  for (auto _ : state) {
    for (const Todo& todo : added) list.repository.announce(TodoRepositoryAddEvent{todo});
    QCoreApplication::processEvents();
    state.PauseTiming();
    for (const Todo& todo : added) list.repository.announce(TodoRepositoryRemoveEvent{todo});
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  if (list.page.todos()->rows() != list.listed()) state.SkipWithError("the cards lost the list");
}
BENCHMARK(patchABurstOfAdditions)->Unit(benchmark::kMicrosecond);

// A keystroke's answer (a tenth of the tasks match) replacing every card, then the next one restoring them.
void searchAnswerReachesTheCards(benchmark::State& state) {
  const std::vector<Todo> all = tasks(10000);
  std::vector<Todo> matching;
  for (const Todo& todo : all)
    if (todo.id % 10 == 0) matching.push_back(todo);
  TodoRowsModel rows;
  rows.setRows(all);
  for (auto _ : state) {
    rows.setRows(matching);
    rows.setRows(all);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(searchAnswerReachesTheCards)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  vellora::bench::pinLocalTimeZone();
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
