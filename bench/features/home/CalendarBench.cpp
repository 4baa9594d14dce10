// The heat map's costs over 10,000 tasks of one year: one year's day counts on the path the screen takes (the
// list's tasks of the year, then prefix sums over the year's days), and the same counts taken by testing every
// task of a month against every day of it, as the month blocks once did. The program prints their ratio (goal:
// the prefix sums take at most 1/100 of the scan).
#include <benchmark/benchmark.h>

#include <iostream>

#include "BenchRunner.h"
#include "fakes/ScriptedTodoRepository.h"
#include "features/statistics/presentation/HeatMapCounts.h"
#include "features/todo/notifiers/TodoListNotifier.h"

namespace {

using namespace vellora;

// 10,000 tasks spread over 2025, from an hour to three weeks long, some reaching into the years around it.
std::vector<Todo> tasks(int count) {
  std::vector<Todo> todos;
  const QDateTime first(QDate(2024, 12, 20), QTime(9, 0), Qt::LocalTime);
  for (int i = 1; i <= count; ++i) {
    Todo todo;
    todo.id = i;
    todo.title = QStringLiteral("Task number %1 of the year").arg(i);
    todo.startedAt = first.addSecs(qint64(i) * 3217 % (380 * 86400));
    todo.completedAt = todo.startedAt.addSecs(3600 + qint64(i % 23) * 86400);
    todo.projectId = 1;
    todos.push_back(todo);
  }
  return todos;
}

// The heat map's list: a task list over a scripted repository, loaded with the tasks.
struct LoadedList {
  LoadedList() {
    list.loadTodos({});
    repository.lists.back().answer(tasks(10000));
    QCoreApplication::processEvents();
    if (!std::holds_alternative<TodoListLoadedState>(list.state())) throw std::runtime_error("the list did not load");
  }
  test::ScriptedTodoRepository repository;
  TodoListNotifier list{repository};
};

void heatMapCounts(benchmark::State& state) {
  LoadedList loaded;
  for (auto _ : state) benchmark::DoNotOptimize(HeatMapCounts::count(2025, loaded.list.getTodosForYear(2025)));
}
BENCHMARK(heatMapCounts)->Name("HeatMapCounts")->Unit(benchmark::kMicrosecond);

// In microseconds like HeatMapCounts, so that main's ratio compares like with like.
void heatMapCountsNaive(benchmark::State& state) {
  LoadedList loaded;
  for (auto _ : state)
    benchmark::DoNotOptimize(HeatMapCounts::countByScanning(2025, loaded.list.getTodosForYear(2025)));
}
BENCHMARK(heatMapCountsNaive)->Name("HeatMapCountsNaive")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const vellora::bench::BenchTimes times(argc, argv);
  const double heatMap = times.ratio("HeatMapCounts", "HeatMapCountsNaive");
  if (heatMap > 0) {
    std::cout << "heat map year counts (prefix sums / scan): " << heatMap << " (goal <= 0.01) "
              << (heatMap <= 0.01 ? "met" : "NOT MET") << "\n";
  }
  return 0;
}
