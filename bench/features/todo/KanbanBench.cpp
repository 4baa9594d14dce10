// The board's costs over 10,000 tasks in 10 statuses: arranging the rows into their columns (goal: at most 5 times
// the sort of their keys alone, the floor of any arrangement), and one card moved to another column, from the
// drop through the write's change events to the rebuilt column models (goal: under 5 ms).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <random>
#include <tuple>

#include "BenchRunner.h"
#include "fakes/TaskStatesScope.h"
#include "features/kanban/presentation/KanbanBoardModel.h"
#include "features/kanban/presentation/KanbanOrder.h"

namespace {

using namespace vellora;

constexpr int kTasks = 10000;
constexpr int kStatuses = 10;

std::vector<TodoStatusData> statuses() {
  std::vector<TodoStatusData> list;
  for (int i = 1; i <= kStatuses; ++i) list.push_back({i, QStringLiteral("Status %1").arg(i), 0xFF2196F3, 1});
  return list;
}

// Status i % 10 + 1, the positions of each column shuffled.
std::vector<Todo> tasks() {
  std::vector<Todo> todos;
  std::mt19937 random(7);
  std::vector<std::int64_t> positions(kTasks / kStatuses);
  for (std::size_t i = 0; i < positions.size(); ++i) positions[i] = std::int64_t(i);
  std::vector<std::vector<std::int64_t>> columns(kStatuses, positions);
  for (auto& column : columns) std::shuffle(column.begin(), column.end(), random);
  const QDateTime start(QDate(2025, 5, 3), QTime(9, 0), Qt::LocalTime);
  for (int i = 1; i <= kTasks; ++i) {
    Todo todo;
    todo.id = i;
    todo.title = QStringLiteral("Task number %1 of the quarter").arg(i);
    todo.description = QStringLiteral("Some notes about task %1").arg(i);
    todo.startedAt = start;
    todo.completedAt = start.addSecs(3600);
    todo.priority = TodoPriority(i % 3);
    todo.statusId = i % kStatuses + 1;
    todo.position = columns[std::size_t(i % kStatuses)][std::size_t(i / kStatuses) % positions.size()];
    todo.projectId = 1;
    todos.push_back(todo);
  }
  return todos;
}

// Only the sort of the 10,000 (status, position, id) keys.
void SortFloor(benchmark::State& state) {
  std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t>> keys;
  for (const Todo& todo : tasks()) keys.emplace_back(*todo.statusId, todo.position, -todo.id);
  for (auto _ : state) {
    state.PauseTiming();
    auto copy = keys;
    state.ResumeTiming();
    std::sort(copy.begin(), copy.end());
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(SortFloor)->Unit(benchmark::kMicrosecond);

// The rows to their columns, each in its order.
void ArrangeBoard(benchmark::State& state) {
  const std::vector<Todo> todos = tasks();
  const std::vector<TodoStatusData> list = statuses();
  for (auto _ : state) {
    std::vector<KanbanColumnLayout> columns = KanbanOrder::arrange(todos, list);
    benchmark::DoNotOptimize(columns.data());
  }
}
BENCHMARK(ArrangeBoard)->Unit(benchmark::kMicrosecond);

// The board page of project 1 over a scripted repository, loaded with the 10,000 tasks.
struct Board : test::TaskStatesScope {
  Board() : all(tasks()) {
    repository.statuses = statuses();
    bench::awaitResult(activeProject->setActiveProject(home));
    model.setScope(scope);
    QCoreApplication::processEvents();
    repository.lists.back().answer(all);
    QCoreApplication::processEvents();
  }
  // Drops the first card of the column of `from` onto the first slot of the column of `to`, then announces the
  // write's events as the repository does (one per moved task, in id order) and lets the board take them.
  void move(std::int64_t from, std::int64_t to) {
    const std::int64_t id = model.columns()->rows()[std::size_t(from)].cards->rows().front().id;
    model.drop(int(to), 0, id);
    const std::vector<std::int64_t> order = repository.moves.back().ids;
    std::vector<std::pair<std::int64_t, std::int64_t>> byId;
    for (std::size_t i = 0; i < order.size(); ++i) byId.emplace_back(order[i], std::int64_t(i));
    std::sort(byId.begin(), byId.end());
    for (const auto& [task, position] : byId) {
      Todo& todo = all[std::size_t(task - 1)];
      todo.statusId = to;
      todo.position = position;
      repository.announce(TodoRepositoryUpdateEvent{todo});
    }
    const int before = model.rebuilds();
    while (model.rebuilds() == before) QCoreApplication::processEvents();
  }

  std::vector<Todo> all;
  KanbanBoardModel model;
};

// One card to another column, through to the rebuilt column models; the move back is not timed.
void MoveOneCard(benchmark::State& state) {
  Board board;
  if (board.model.columns()->rowCount() != kStatuses + 1) state.SkipWithError("the board has not loaded");
  for (auto _ : state) {
    board.move(1, 2);
    state.PauseTiming();
    board.move(2, 1);
    state.ResumeTiming();
  }
  if (board.model.columns()->rows()[1].count != kTasks / kStatuses) state.SkipWithError("the card did not come back");
}
BENCHMARK(MoveOneCard)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const vellora::bench::BenchTimes times(argc, argv);
  const double ratio = times.ratio("ArrangeBoard", "SortFloor");
  if (ratio >= 0) std::printf("ArrangeBoard / SortFloor: %.2f (goal: at most 5)\n", ratio);
  return 0;
}
