// A task search over 10,000 tasks through the repository, as the list page's keystroke asks it (the active
// project's tasks, by text): SearchIndex with the search index ready, SearchScan over the same file without an
// index, reading every task. Each with a pattern of 3 letters ("424", 20 tasks) and one of 8 ("Task 424",
// 11 tasks). Prints SearchIndex over SearchScan for both (goal for 8 letters: at most 0.1); SearchIndex's time
// is a keystroke's query through the repository (goal: at most 0.5 ms). Also the time from opening the database
// until its index may be searched, and a createTodo with the index kept current against one without an index.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "AwaitSearchIndex.h"
#include "BenchRunner.h"
#include "SilentNotifications.h"
#include "core/analytics/BaseAnalytics.h"
#include "core/database/AppDatabase.h"
#include "features/todo/data/TodoRepositoryImpl.h"

using namespace vellora;
using vellora::bench::awaitResult;
using vellora::bench::check;

namespace {

constexpr int kTasks = 10'000;

bench::SilentNotifications notifications;
NoOtpAnalytics analytics;

// The database of 10,000 tasks of project 1, written once by the layer: "Task <n> of the quarter" with notes.
const QString& databasePath() {
  static QTemporaryDir dir;
  static const QString path = [] {
    const QString p = dir.filePath(QStringLiteral("database3.sqlite"));
    AppDatabase db(DatabaseConnection::file(p).withoutSearchIndex());
    awaitResult(db.transaction([](DbSession& s) {
      s.execute("INSERT INTO projects (id, name) VALUES (1, 'Home')");
      const QDateTime start(QDate(2025, 5, 3), QTime(9, 0), Qt::LocalTime);
      for (int i = 1; i <= kTasks; ++i) {
        TodosCompanion row = TodosCompanion::insert(QStringLiteral("Task %1 of the quarter").arg(i),
                                                    start.addSecs(i * 60), start.addSecs(i * 60 + 3600));
        row.description = QStringLiteral("Notes about the steps of task %1, and who to ask").arg(i);
        row.projectId = 1;
        s.insert(Todos{}, row);
      }
    }));
    return p;
  }();
  return path;
}

// A search pattern of 3 or 8 letters and the number of tasks it finds.
QString pattern(int letters) { return letters == 3 ? QStringLiteral("424") : QStringLiteral("Task 424"); }
std::size_t expectedMatches(int letters) { return letters == 3 ? 20 : 11; }

void runSearches(benchmark::State& state, AppDatabase& db, int letters) {
  TodoRepositoryImpl repository(db, notifications, analytics);
  const GetAllTodosParams params{.search = pattern(letters), .projectId = 1};
  const std::size_t found = awaitResult(repository.getAllTodos(params)).size();
  if (found != expectedMatches(letters)) {
    state.SkipWithError(("found " + std::to_string(found) + " tasks").c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(awaitResult(repository.getAllTodos(params)));
  state.SetItemsProcessed(state.iterations());
}

void SearchIndex(benchmark::State& state, int letters) {
  AppDatabase db(DatabaseConnection::file(databasePath()));
  if (!bench::awaitSearchIndex(db)) {
    state.SkipWithError("the search index was never ready");
    return;
  }
  runSearches(state, db, letters);
}
BENCHMARK_CAPTURE(SearchIndex, 3, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SearchIndex, 8, 8)->Unit(benchmark::kMicrosecond);

// An opening of the database over an index already built, until searches may use it: the check that the index
// still matches the tasks, which searches wait for.
void ReopenIndexed(benchmark::State& state) {
  {
    AppDatabase db(DatabaseConnection::file(databasePath()));
    if (!bench::awaitSearchIndex(db)) {
      state.SkipWithError("the search index was never ready");
      return;
    }
  }
  for (auto _ : state) {
    AppDatabase db(DatabaseConnection::file(databasePath()));
    const auto ready = [&] { return awaitResult(db.run([](DbSession& s) { return s.searchIndexReady(); })); };
    while (!ready()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}
BENCHMARK(ReopenIndexed)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void SearchScan(benchmark::State& state, int letters) {
  AppDatabase db(DatabaseConnection::file(databasePath()).withoutSearchIndex());
  runSearches(state, db, letters);
}
BENCHMARK_CAPTURE(SearchScan, 3, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SearchScan, 8, 8)->Unit(benchmark::kMicrosecond);

// What keeping the index current adds to a write: one createTodo, awaited, with the index ready and without one.
void createTasks(benchmark::State& state, AppDatabase& db) {
  TodoRepositoryImpl repository(db, notifications, analytics);
  const QDateTime start(QDate(2025, 6, 1), QTime(9, 0), Qt::LocalTime);
  int i = 0;
  for (auto _ : state) {
    const CreateTodoParams task{.title = QStringLiteral("Created task %1 of the quarter").arg(++i),
                                .description = QStringLiteral("Notes about the steps of created task %1").arg(i),
                                .startedAt = start,
                                .completedAt = start.addSecs(3600),
                                .projectId = 1};
    benchmark::DoNotOptimize(awaitResult(repository.createTodo(task)).id);
  }
  QCoreApplication::processEvents();  // the queued change events
  state.SetItemsProcessed(state.iterations());
}

void CreateIndexed(benchmark::State& state) {
  AppDatabase db(DatabaseConnection::file(databasePath()));
  if (!bench::awaitSearchIndex(db)) {
    state.SkipWithError("the search index was never ready");
    return;
  }
  createTasks(state, db);
}
BENCHMARK(CreateIndexed)->Unit(benchmark::kMicrosecond)->Iterations(300)->UseRealTime();

void CreateUnindexed(benchmark::State& state) {
  AppDatabase db(DatabaseConnection::file(databasePath()).withoutSearchIndex());
  createTasks(state, db);
}
BENCHMARK(CreateUnindexed)->Unit(benchmark::kMicrosecond)->Iterations(300)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const vellora::bench::BenchTimes times(argc, argv);
  std::printf("SearchIndex / SearchScan, 3 letters: %.3f\n", times.ratio("SearchIndex/3", "SearchScan/3"));
  std::printf("SearchIndex / SearchScan, 8 letters: %.3f (goal: at most 0.1)\n",
              times.ratio("SearchIndex/8", "SearchScan/8"));
  std::printf("createTodo with the index / without: %.3f\n", times.ratio("CreateIndexed", "CreateUnindexed"));
  return 0;
}
