// The calendar page's cost of one fetch answer: 10,000 tasks of the ±62-day window, from the range notifier to
// the day index, the selected day's cards and the shown month's cells (goal: within one 16 ms frame).
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "BenchRunner.h"
#include "fakes/TaskStatesScope.h"
#include "features/home/presentation/HomeScreenModel.h"
#include "features/home/presentation/MonthCellsModel.h"

namespace {

using namespace vellora;

const QDateTime kNow(QDate(2026, 12, 16), QTime(10, 0), Qt::LocalTime);

// 10,000 tasks spread over the window around kNow, an hour each, every tenth over three days, in three statuses.
std::vector<Todo> windowTasks() {
  std::vector<Todo> todos;
  const QDateTime first = kNow.addSecs(-HomeScreenModel::kWindowSeconds);
  const qint64 step = 2 * HomeScreenModel::kWindowSeconds / 10000;
  for (int i = 1; i <= 10000; ++i) {
    Todo todo;
    todo.id = i;
    todo.title = QStringLiteral("Task number %1 of the quarter").arg(i);
    todo.startedAt = first.addSecs(i * step);
    todo.completedAt = todo.startedAt.addSecs(i % 10 == 0 ? 3 * 86400 : 3600);
    todo.statusId = i % 3 + 1;
    todo.projectId = 1;
    todos.push_back(todo);
  }
  return todos;
}

// The desktop page of project 1 with the shown month's cells, its first fetch answered.
struct CalendarPage : test::TaskStatesScope {
  CalendarPage() {
    repository.statuses = {{.id = 1, .name = "To do", .color = 0xFF2196F3, .projectId = 1},
                           {.id = 2, .name = "Doing", .color = 0xFFFFEB3B, .projectId = 1},
                           {.id = 3, .name = "Done", .color = 0xFF4CAF50, .projectId = 1}};
    bench::awaitResult(activeProject->setActiveProject(home));
    page.setClock([] { return kNow; });
    page.setScope(scope);
    QCoreApplication::processEvents();
    repository.ranges.back().answer({});
    QCoreApplication::processEvents();
    cells.setHome(&page);
    cells.setPage(page.page());
  }

  HomeScreenModel page;
  MonthCellsModel cells;
};

// One answer of the window's 10,000 tasks reaching the page; the fetch that asks for it is not timed.
void CalendarPageAnswer(benchmark::State& state) {
  CalendarPage calendar;
  const std::vector<Todo> todos = windowTasks();
  const int month = calendar.page.page();
  bool ahead = false;
  for (auto _ : state) {
    state.PauseTiming();
    // The next month and back again, so each answer is for the window around the shown month.
    calendar.page.showPage(month + ((ahead = !ahead) ? 1 : 0));
    state.ResumeTiming();
    calendar.repository.ranges.back().answer(todos);
    QCoreApplication::processEvents();
  }
  if (calendar.page.shownTodos().size() != todos.size()) state.SkipWithError("the answer did not reach the page");
  if (calendar.cells.data(calendar.cells.index(20), MonthCellsModel::HasTodosRole) != true)
    state.SkipWithError("the cells show no tasks");
}
BENCHMARK(CalendarPageAnswer)->Unit(benchmark::kMillisecond);

}  // namespace
