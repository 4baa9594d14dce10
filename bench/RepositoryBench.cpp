// The task repository against raw sqlite3 in the same run:
// - creating tasks one at a time (each createTodo awaited, as a screen or the MCP server does) against raw
//   single-row BEGIN / INSERT / COMMIT transactions on a connection with the same `synchronous` setting;
// - getAllTodos over 100,000 tasks against a raw scan of the same statement. The raw scan builds its Todo
//   values with the layer's row codec (the database benchmark compares that codec with hand-filled rows), and
//   runs on a thread of its own as the layer does, so the ratio shows what the repository adds: the query
//   building, the job hop and the futures;
// - getAllTodos with a search that every task matches, through the search index (which then names every task),
//   under the search's time limit;
// - the slowest search the limits allow that reads every task, through 200 tasks of the longest description,
//   which the time limit ends, and how long a createTodo waits while that search runs.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <iostream>
#include <thread>

#include "AwaitSearchIndex.h"
#include "BenchRunner.h"
#include "SilentNotifications.h"
#include "core/analytics/BaseAnalytics.h"
#include "core/database/AppDatabase.h"
#include "core/database/tables/Projects.h"
#include "core/utils/Futures.h"
#include "features/notification/data/NotificationService.h"
#include "features/todo/data/TodoRepositoryImpl.h"

using namespace vellora;
using vellora::bench::awaitResult;
using vellora::bench::check;

namespace {

constexpr int kListedTasks = 100'000;
constexpr int kCreatesPerRun = 200;

bench::SilentNotifications notifications;
NoOtpAnalytics analytics;

QTemporaryDir& folder() {
  static QTemporaryDir dir;
  return dir;
}

QString freshPath() {
  static int counter = 0;
  return folder().filePath(QStringLiteral("repository-%1.sqlite").arg(++counter));
}

// The projects the tasks below belong to, each with the default statuses.
constexpr int kProjects = 4;
constexpr int kStatusesPerProject = 3;

// Makes projects 1 to kProjects in a new database, each with its default statuses (so that project p holds
// statuses (p - 1) * kStatusesPerProject + 1 and on): a task names a project and a status of it that exist.
void addProjects(AppDatabase& db) {
  awaitResult(db.transaction([](DbSession& s) {
    for (int p = 1; p <= kProjects; ++p) {
      const std::int64_t id = s.insert(Projects{}, ProjectsCompanion::insert(QStringLiteral("Project %1").arg(p)));
      AppDatabase::insertDefaultStatuses(s, id);
    }
  }));
}

CreateTodoParams task(int i) {
  const QDateTime start = QDateTime(QDate(2024, 1, 1), QTime(8, 0), Qt::LocalTime).addSecs(i * 600LL);
  CreateTodoParams params{
      .title = QStringLiteral("Task %1").arg(i), .startedAt = start, .completedAt = start.addSecs(3600)};
  if (i % 2) params.description = QStringLiteral("Notes for task %1").arg(i);
  if (i % 3 == 0) params.notifyBefore = std::chrono::minutes(15);
  params.priority = static_cast<TodoPriority>(i % 3);
  params.isUrgent = i % 7 == 0;
  params.projectId = 1 + i % kProjects;
  params.statusId = (*params.projectId - 1) * kStatusesPerProject + 1 + i % kStatusesPerProject;
  return params;
}

// The `synchronous` setting and the journal mode the layer's connection runs with, read through the layer.
struct Durability {
  int synchronous = -1;
  std::string journalMode;
};

Durability layerDurability(AppDatabase& db) {
  return awaitResult(db.run([](DbSession& s) {
    const auto setting = [&](const char* pragma) {
      return s
          .query(pragma, {},
                 [](const ResultRow& row) {
                   return std::string(reinterpret_cast<const char*>(sqlite3_column_text(row.handle(), 0)));
                 })
          .at(0);
    };
    return Durability{std::stoi(setting("PRAGMA synchronous")), setting("PRAGMA journal_mode")};
  }));
}

Durability layerSetting;

void BM_CreateTodo_Repository(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    AppDatabase db(DatabaseConnection::file(freshPath()));
    layerSetting = layerDurability(db);  // also creates the schema
    addProjects(db);
    TodoRepositoryImpl repository(db, notifications, analytics);
    state.ResumeTiming();
    for (int i = 0; i < kCreatesPerRun; ++i) benchmark::DoNotOptimize(awaitResult(repository.createTodo(task(i))).id);
    QCoreApplication::processEvents();  // the queued change events
  }
  state.SetItemsProcessed(state.iterations() * kCreatesPerRun);
}

void BM_CreateTodo_Raw(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3* db = nullptr;
    check(db, sqlite3_open_v2(QFile::encodeName(freshPath()).constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr));
    check(db, sqlite3_exec(db, ("PRAGMA synchronous = " + std::to_string(layerSetting.synchronous)).c_str(), nullptr,
                           nullptr, nullptr));
    check(db,
          sqlite3_exec(db, ("PRAGMA journal_mode = " + layerSetting.journalMode).c_str(), nullptr, nullptr, nullptr));
    check(db, sqlite3_exec(db, Todos::info().createStatement().c_str(), nullptr, nullptr, nullptr));
    sqlite3_stmt* insert = nullptr;
    check(db, sqlite3_prepare_v2(db,
                                 "INSERT INTO todos (title, description, started_at, completed_at, notification_at, "
                                 "priority, is_urgent, status_id, project_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                 -1, &insert, nullptr));
    state.ResumeTiming();
    std::thread([&] {
      for (int i = 0; i < kCreatesPerRun; ++i) {
        const CreateTodoParams in = task(i);
        check(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
        sqlite3_bind_text16(insert, 1, in.title.constData(), static_cast<int>(in.title.size() * 2), SQLITE_TRANSIENT);
        if (in.description) {
          sqlite3_bind_text16(insert, 2, in.description->constData(), static_cast<int>(in.description->size() * 2),
                              SQLITE_TRANSIENT);
        } else {
          sqlite3_bind_null(insert, 2);
        }
        sqlite3_bind_int64(insert, 3, in.startedAt.toSecsSinceEpoch());
        sqlite3_bind_int64(insert, 4, in.completedAt.toSecsSinceEpoch());
        if (in.notifyBefore) {
          sqlite3_bind_int64(insert, 5, in.startedAt.addDuration(-*in.notifyBefore).toSecsSinceEpoch());
        } else {
          sqlite3_bind_null(insert, 5);
        }
        const QString priority = todoPriorityName(in.priority);
        sqlite3_bind_text16(insert, 6, priority.constData(), static_cast<int>(priority.size() * 2), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 7, in.isUrgent ? 1 : 0);
        sqlite3_bind_int64(insert, 8, *in.statusId);
        sqlite3_bind_int64(insert, 9, *in.projectId);
        check(db, sqlite3_step(insert), SQLITE_DONE);
        sqlite3_reset(insert);
        check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
      }
    }).join();
    state.PauseTiming();
    sqlite3_finalize(insert);
    sqlite3_close_v2(db);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kCreatesPerRun);
}

// One file of 100,000 tasks, written in one transaction, read by both listing benchmarks.
const QString& listingPath() {
  static const QString path = [] {
    const QString p = folder().filePath(QStringLiteral("listing.sqlite"));
    AppDatabase db(DatabaseConnection::file(p));
    awaitResult(db.transaction([](DbSession& s) {
      for (int i = 0; i < kListedTasks; ++i) s.insert(Todos{}, task(i).toCompanion());
    }));
    return p;
  }();
  return path;
}

void BM_GetAllTodos_Repository(benchmark::State& state) {
  AppDatabase db(DatabaseConnection::file(listingPath()));
  // Its building would run between the lists, as it does only once in a program's life.
  if (!bench::awaitSearchIndex(db)) state.SkipWithError("the search index was never ready");
  TodoRepositoryImpl repository(db, notifications, analytics);
  for (auto _ : state) {
    std::vector<Todo> todos = awaitResult(repository.getAllTodos({}));
    if (todos.size() != kListedTasks) state.SkipWithError("wrong row count");
    benchmark::DoNotOptimize(todos.data());
  }
  state.SetItemsProcessed(state.iterations() * kListedTasks);
}

// A search that every task's title matches, so that the time limit looks at its clock through the whole scan.
void BM_GetAllTodos_Search_Repository(benchmark::State& state) {
  AppDatabase db(DatabaseConnection::file(listingPath()));
  // Once built, as in a program that has run a while; it then names every task here.
  if (!bench::awaitSearchIndex(db)) state.SkipWithError("the search index was never ready");
  TodoRepositoryImpl repository(db, notifications, analytics);
  for (auto _ : state) {
    std::vector<Todo> todos = awaitResult(repository.getAllTodos({.search = QStringLiteral("Task")}));
    if (todos.size() != kListedTasks) state.SkipWithError("wrong row count");
    benchmark::DoNotOptimize(todos.data());
  }
  state.SetItemsProcessed(state.iterations() * kListedTasks);
}

void BM_GetAllTodos_RawScan(benchmark::State& state) {
  sqlite3* db = nullptr;
  check(db, sqlite3_open_v2(QFile::encodeName(listingPath()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr));
  sqlite3_stmt* select = nullptr;
  const std::string sql =
      "SELECT " + Todos::info().selectList() + " FROM todos WHERE (title LIKE ?1 OR description LIKE ?1) ORDER BY id";
  check(db, sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr));
  sqlite3_bind_text(select, 1, "%%", -1, SQLITE_STATIC);
  static constexpr auto columns = [] {
    std::array<int, codec::fieldCount<Todo>> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int>(i);
    return out;
  }();
  for (auto _ : state) {
    std::vector<Todo> todos;
    std::thread([&] {
      while (sqlite3_step(select) == SQLITE_ROW) todos.push_back(readRow<Todo>(select, columns.data()));
      sqlite3_reset(select);
    }).join();
    if (todos.size() != kListedTasks) state.SkipWithError("wrong row count");
    benchmark::DoNotOptimize(todos.data());
  }
  sqlite3_finalize(select);
  sqlite3_close_v2(db);
  state.SetItemsProcessed(state.iterations() * kListedTasks);
}

// 200 tasks of project 1 whose descriptions are 65,536 "é", the longest a description may be. Opened without the
// search index, which would answer the slow search below at once: these benchmarks time the search that reads
// every task, as a search does while its index is not ready or when its text has no run of three letters.
DatabaseConnection longTasks(const QString& path) { return DatabaseConnection::file(path).withoutSearchIndex(); }

const QString& longTasksPath() {
  static const QString path = [] {
    const QString p = folder().filePath(QStringLiteral("long-tasks.sqlite"));
    AppDatabase db(longTasks(p));
    addProjects(db);
    awaitResult(db.transaction([](DbSession& s) {
      for (int i = 0; i < 200; ++i) {
        CreateTodoParams params = task(i);
        params.description = QString(kMaxTodoDescriptionLength, u'é');
        params.projectId = 1;
        params.statusId = 1 + i % kStatusesPerProject;
        s.insert(Todos{}, params.toCompanion());
      }
    }));
    return p;
  }();
  return path;
}

// A search of the longest length that almost matches at every character of those descriptions.
GetAllTodosParams slowSearch() {
  return {.search = QString(GetAllTodosParams::kMaxSearchLength - 1, u'é') + u'a', .projectId = 1};
}

// Waits for a future that may fail, as a caller that shows the failure does.
template <class T>
void awaitSettled(const QFuture<T>& future) {
  while (!future.isFinished()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The message a settled future failed with; empty when it succeeded.
template <class T>
std::string failureOf(QFuture<T> future) {
  try {
    future.waitForFinished();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

void BM_SlowSearch_Repository(benchmark::State& state) {
  AppDatabase db(longTasks(longTasksPath()));
  TodoRepositoryImpl repository(db, notifications, analytics);
  for (auto _ : state) {
    const auto search = repository.getAllTodos(slowSearch());
    awaitSettled(search);
    if (failureOf(search) != "The search took too long; try a more specific one") {
      state.SkipWithError("the time limit did not end the search");
    }
  }
}

void BM_CreateTodoDuringSlowSearch_Repository(benchmark::State& state) {
  AppDatabase db(longTasks(longTasksPath()));
  TodoRepositoryImpl repository(db, notifications, analytics);
  awaitResult(repository.getTodoStatuses(1));  // the file is open
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const auto search = repository.getAllTodos(slowSearch());
    QThread::msleep(20);  // the search has started
    CreateTodoParams params = task(i++);
    params.projectId = 2;
    params.statusId = kStatusesPerProject + 1;
    state.ResumeTiming();
    awaitResult(repository.createTodo(params));
    state.PauseTiming();
    awaitSettled(search);
    state.ResumeTiming();
  }
}

// The repository side runs first so that the raw side knows the setting to copy.
BENCHMARK(BM_CreateTodo_Repository)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_CreateTodo_Raw)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_GetAllTodos_Repository)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_GetAllTodos_RawScan)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_GetAllTodos_Search_Repository)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_SlowSearch_Repository)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_CreateTodoDuringSlowSearch_Repository)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const vellora::bench::BenchTimes times(argc, argv);
  // A commit rate is the inverse of a time: raw time over repository time.
  const double commits = times.ratio("BM_CreateTodo_Raw", "BM_CreateTodo_Repository");
  const double scan = times.ratio("BM_GetAllTodos_Repository", "BM_GetAllTodos_RawScan");
  std::cout << "synchronous setting and journal mode of both sides: " << layerSetting.synchronous << ", "
            << layerSetting.journalMode << "\n";
  if (commits > 0) {
    std::cout << "createTodo commit rate (repository / raw): " << commits << " (goal >= 0.5) "
              << (commits >= 0.5 ? "met" : "NOT MET") << "\n";
  }
  if (scan > 0) {
    std::cout << "getAllTodos time (repository / raw scan): " << scan << " (goal <= 1.5) "
              << (scan <= 1.5 ? "met" : "NOT MET") << "\n";
  }
  return 0;
}
