// The task list's costs over 10,000 tasks: one change event patched into the loaded list and the cards' model
// updated for it (goal: under 1 ms together), and a search answer replacing the cards (goal: within one 16 ms
// frame).
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "BenchRunner.h"
#include "features/todo/notifiers/TodoListNotifier.h"
#include "features/todo/presentation/TodoRowsModel.h"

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

// One change event of `kind` patched into the loaded list and followed by the cards' model, as the list page
// does; the event after it puts the list back.
void patchOneEvent(benchmark::State& state) {
  const int kind = int(state.range(0));
  std::vector<Todo> list = tasks(10000);
  TodoRowsModel rows;
  rows.setTodos(list);
  const auto follow = [&](const TodoRepositoryEvent& event) {
    TodoListNotifier::patch(list, event, 1);
    rows.apply(event, 1);
  };
  Todo added = list[5000];
  added.id = 20000;
  for (auto _ : state) {
    Todo changed = list[5000];
    changed.title += QLatin1Char('!');
    if (kind == 0) follow(TodoRepositoryUpdateEvent{changed});
    if (kind == 1) follow(TodoRepositoryAddEvent{added});
    if (kind == 2) follow(TodoRepositoryRemoveEvent{list[5000]});
    state.PauseTiming();
    if (kind == 1) follow(TodoRepositoryRemoveEvent{added});
    if (kind == 2) follow(TodoRepositoryAddEvent{changed});
    state.ResumeTiming();
  }
}
// 0: an update, 1: an addition, 2: a removal.
BENCHMARK(patchOneEvent)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A keystroke's answer (a tenth of the tasks match) replacing every card, then the next one restoring them.
void searchAnswerReachesTheCards(benchmark::State& state) {
  const std::vector<Todo> all = tasks(10000);
  std::vector<Todo> matching;
  for (const Todo& todo : all)
    if (todo.id % 10 == 0) matching.push_back(todo);
  TodoRowsModel rows;
  rows.setTodos(all);
  for (auto _ : state) {
    rows.setTodos(matching);
    rows.setTodos(all);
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
