// Inserting and listing 100,000 task rows through the database layer and through raw prepared sqlite3
// statements in the same run. Both sides read the same columns into Todo values with the same conversions,
// and both do their SQLite work on a thread of its own (the layer on its worker, the raw side on a thread
// started per run: on the main thread glibc's main heap alone makes the same loop two to three times slower),
// so the listing ratio measures what the layer adds: the job hop, the checked row mapping and the future.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <iostream>
#include <thread>

#include "BenchRunner.h"
#include "core/database/AppDatabase.h"

using namespace vellora;
using vellora::bench::awaitResult;
using vellora::bench::check;

namespace {

constexpr int kRows = 100'000;

struct TaskInput {
  QString title;
  std::optional<QString> description;
  QDateTime startedAt;
  QDateTime completedAt;
  std::optional<QDateTime> notificationAt;
  TodoPriority priority;
  bool isUrgent;
  std::int64_t statusId;
  std::int64_t projectId;
};

const std::vector<TaskInput>& inputs() {
  static const std::vector<TaskInput> rows = [] {
    std::vector<TaskInput> out;
    out.reserve(kRows);
    const QDateTime base(QDate(2024, 1, 1), QTime(8, 0), Qt::LocalTime);
    for (int i = 0; i < kRows; ++i) {
      const QDateTime start = base.addSecs(i * 600LL);
      out.push_back({QStringLiteral("Task %1").arg(i),
                     i % 2 ? std::optional<QString>(QStringLiteral("Notes for task %1").arg(i)) : std::nullopt, start,
                     start.addSecs(3600), i % 3 ? std::nullopt : std::optional<QDateTime>(start.addSecs(-900)),
                     static_cast<TodoPriority>(i % 3), i % 7 == 0, 1 + i % 3, 1 + i % 4});
    }
    return out;
  }();
  return rows;
}

QTemporaryDir& folder() {
  static QTemporaryDir dir;
  return dir;
}

QString freshPath() {
  static int counter = 0;
  return folder().filePath(QStringLiteral("insert-%1.sqlite").arg(++counter));
}

sqlite3* openRaw(const QString& path) {
  sqlite3* db = nullptr;
  check(db,
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr));
  return db;
}

void insertThroughLayer(AppDatabase& db) {
  awaitResult(db.transaction([](DbSession& s) {
    for (const TaskInput& in : inputs()) {
      auto row = TodosCompanion::insert(in.title, in.startedAt, in.completedAt);
      row.description = in.description;
      row.notificationAt = in.notificationAt;
      row.priority = in.priority;
      row.isUrgent = in.isUrgent;
      row.statusId = in.statusId;
      row.projectId = in.projectId;
      s.insert(Todos{}, row);
    }
  }));
}

void BM_InsertTasks_Layer(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    AppDatabase db(DatabaseConnection::file(freshPath()));
    awaitResult(db.run([](DbSession& s) { return s.select(Projects{}).size(); }));  // creates the schema
    state.ResumeTiming();
    insertThroughLayer(db);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_InsertTasks_Raw(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3* db = openRaw(freshPath());
    check(db, sqlite3_exec(db, Todos::info().createStatement().c_str(), nullptr, nullptr, nullptr));
    state.ResumeTiming();
    sqlite3_stmt* insert = nullptr;
    check(db, sqlite3_prepare_v2(db,
                                 "INSERT INTO todos (title, description, started_at, completed_at, notification_at, "
                                 "priority, is_urgent, status_id, project_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                 -1, &insert, nullptr));
    check(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
    for (const TaskInput& in : inputs()) {
      sqlite3_bind_text16(insert, 1, in.title.constData(), static_cast<int>(in.title.size() * 2), SQLITE_TRANSIENT);
      if (in.description) {
        sqlite3_bind_text16(insert, 2, in.description->constData(), static_cast<int>(in.description->size() * 2),
                            SQLITE_TRANSIENT);
      } else {
        sqlite3_bind_null(insert, 2);
      }
      sqlite3_bind_int64(insert, 3, in.startedAt.toMSecsSinceEpoch() / 1000);
      sqlite3_bind_int64(insert, 4, in.completedAt.toMSecsSinceEpoch() / 1000);
      if (in.notificationAt) {
        sqlite3_bind_int64(insert, 5, in.notificationAt->toMSecsSinceEpoch() / 1000);
      } else {
        sqlite3_bind_null(insert, 5);
      }
      const QString priority = todoPriorityName(in.priority);
      sqlite3_bind_text16(insert, 6, priority.constData(), static_cast<int>(priority.size() * 2), SQLITE_TRANSIENT);
      sqlite3_bind_int64(insert, 7, in.isUrgent ? 1 : 0);
      sqlite3_bind_int64(insert, 8, in.statusId);
      sqlite3_bind_int64(insert, 9, in.projectId);
      check(db, sqlite3_step(insert), SQLITE_DONE);
      sqlite3_reset(insert);
    }
    check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    sqlite3_finalize(insert);
    state.PauseTiming();
    sqlite3_close_v2(db);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

// One file of 100,000 tasks, written through the layer, read by both listing benchmarks.
const QString& listingPath() {
  static const QString path = [] {
    const QString p = folder().filePath(QStringLiteral("listing.sqlite"));
    AppDatabase db(DatabaseConnection::file(p));
    insertThroughLayer(db);
    return p;
  }();
  return path;
}

void BM_ListTasks_Layer(benchmark::State& state) {
  AppDatabase db(DatabaseConnection::file(listingPath()));
  awaitResult(db.run([](DbSession& s) { return s.select(Projects{}).size(); }));
  for (auto _ : state) {
    std::vector<Todo> todos = awaitResult(db.run([](DbSession& s) { return s.select(Todos{}); }));
    if (todos.size() != kRows) state.SkipWithError("wrong row count");
    benchmark::DoNotOptimize(todos.data());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

std::optional<QDateTime> optionalDateTime(sqlite3_stmt* s, int i) {
  if (sqlite3_column_type(s, i) == SQLITE_NULL) return std::nullopt;
  return QDateTime::fromSecsSinceEpoch(sqlite3_column_int64(s, i), Qt::LocalTime);
}

std::optional<std::int64_t> optionalInteger(sqlite3_stmt* s, int i) {
  if (sqlite3_column_type(s, i) == SQLITE_NULL) return std::nullopt;
  return sqlite3_column_int64(s, i);
}

QString text(sqlite3_stmt* s, int i) {
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
}

void BM_ListTasks_Raw(benchmark::State& state) {
  sqlite3* db = openRaw(listingPath());
  sqlite3_stmt* select = nullptr;
  check(db, sqlite3_prepare_v2(db,
                               "SELECT id, title, description, started_at, completed_at, created_at, updated_at, "
                               "deleted_at, notification_at, priority, is_urgent, position, status_id, project_id "
                               "FROM todos",
                               -1, &select, nullptr));
  const auto list = [select] {
    std::vector<Todo> todos;
    while (sqlite3_step(select) == SQLITE_ROW) {
      Todo t;
      t.id = sqlite3_column_int64(select, 0);
      t.title = text(select, 1);
      if (sqlite3_column_type(select, 2) != SQLITE_NULL) t.description = text(select, 2);
      t.startedAt = QDateTime::fromSecsSinceEpoch(sqlite3_column_int64(select, 3), Qt::LocalTime);
      t.completedAt = QDateTime::fromSecsSinceEpoch(sqlite3_column_int64(select, 4), Qt::LocalTime);
      t.createdAt = QDateTime::fromSecsSinceEpoch(sqlite3_column_int64(select, 5), Qt::LocalTime);
      t.updatedAt = optionalDateTime(select, 6);
      t.deletedAt = optionalDateTime(select, 7);
      t.notificationAt = optionalDateTime(select, 8);
      const std::string_view priority(reinterpret_cast<const char*>(sqlite3_column_text(select, 9)),
                                      static_cast<std::size_t>(sqlite3_column_bytes(select, 9)));
      t.priority = priority == "high"     ? TodoPriority::high
                   : priority == "medium" ? TodoPriority::medium
                                          : TodoPriority::low;
      t.isUrgent = sqlite3_column_int64(select, 10) != 0;
      t.position = sqlite3_column_int64(select, 11);
      t.statusId = optionalInteger(select, 12);
      t.projectId = optionalInteger(select, 13);
      todos.push_back(std::move(t));
    }
    sqlite3_reset(select);
    return todos;
  };
  for (auto _ : state) {
    std::vector<Todo> todos;
    std::thread([&] { todos = list(); }).join();
    if (todos.size() != kRows) state.SkipWithError("wrong row count");
    benchmark::DoNotOptimize(todos.data());
  }
  sqlite3_finalize(select);
  sqlite3_close_v2(db);
  state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_InsertTasks_Layer)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_InsertTasks_Raw)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ListTasks_Layer)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_ListTasks_Raw)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const vellora::bench::BenchTimes times(argc, argv);
  const double listing = times.ratio("BM_ListTasks_Layer", "BM_ListTasks_Raw");
  const double inserting = times.ratio("BM_InsertTasks_Layer", "BM_InsertTasks_Raw");
  if (inserting > 0) std::cout << "insert ratio (layer / raw): " << inserting << "\n";
  if (listing > 0) {
    std::cout << "listing ratio (layer / raw): " << listing << " (goal <= 1.5) " << (listing <= 1.5 ? "met" : "NOT MET")
              << "\n";
  }
  return 0;
}
