#pragma once

#include <QFuture>
#include <QPromise>
#include <QThread>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <type_traits>

#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseError.h"
#include "core/database/DatabaseReaderPool.h"
#include "core/database/DatabaseWorker.h"
#include "core/database/DbSession.h"
#include "core/database/Schema.h"
#include "core/database/Watch.h"
#include "core/database/WatchHub.h"

namespace vellora {

// The one database of the process: the SQLite file with the eight tables of schema version 9. The file opens
// (and is created or upgraded) when the first job runs; every job waits for that. Jobs are plain synchronous
// code that runs on the database worker against a DbSession, one job at a time in submission order:
//
//   db.run([](DbSession& s) { return s.select(Todos{}, {.where = "\"project_id\" = ?", .params = {id}}); })
//       .then(context, [](std::vector<Todo> todos) { ... });
//
// Futures resolve on the thread that created the database (the UI thread), after the watches that read a table
// the job wrote have been told. A job's exception fails its future; every job runs even when an earlier one
// failed. Never block the UI thread on one of these futures: they resolve through its event loop. Jobs of the
// threads named by resolveAtOnceFor (an MCP endpoint's) resolve without the UI thread instead, so that a busy
// interface never holds up an agent.
//
// A job that only reads can go through read() instead: it runs on one of a few reader threads beside the
// worker, sees every write submitted before it, and holds up nothing else while it runs (a slow search).
//
// Beside the file, a second one holds the search index of the tasks' texts (see SearchIndex): the worker keeps it
// current with every write and builds it while idle, and searches use it once it is ready (DbSession::
// searchIndexReady). It holds nothing the database does not, so losing it costs only speed.
//
// At quit, close() finishes the queue and settles every future before the event loop's objects go; a job
// submitted after that fails at once with "The database is closed".
class AppDatabase {
 public:
  static constexpr int schemaVersion = schema::kVersion;

  explicit AppDatabase(DatabaseConnection connection);
  AppDatabase(const AppDatabase&) = delete;
  AppDatabase& operator=(const AppDatabase&) = delete;
  // Runs the jobs already submitted; futures still waiting for the UI thread are cancelled.
  ~AppDatabase();

  // The orderly end, on the UI thread, once nothing new will ask for work (the window and the MCP endpoint
  // have stopped): runs the queued jobs and delivers their results, including the jobs that those results'
  // continuations submit, for at most `budget`; then stops the worker, closes the file and delivers what is
  // left, so that no future is left unsettled inside an event that the application object would destroy.
  // Later jobs fail at once. Calling it again does nothing.
  void close(std::chrono::milliseconds budget = std::chrono::milliseconds(1500));
  [[nodiscard]] bool isClosed() const { return hub_->closed(); }

  // Grows with every job that wrote the table, once the job has ended and before its future resolves on the UI
  // thread; read on the UI thread. An answer built from a read stays true while the count it was read under stands,
  // which lets callers keep answers instead of asking again.
  [[nodiscard]] std::uint64_t writeCount(TableRef table) const { return hub_->writeCount(table.info()); }
  // The same for the tasks of one project (kNoProject: the tasks without one), whichever statement wrote them:
  // an answer built from one project's tasks stays true while this stands, whatever other projects go through.
  // Readable on any thread.
  [[nodiscard]] std::uint64_t taskWriteCount(std::int64_t projectId) const { return hub_->taskWriteCount(projectId); }

  // The application's database: "database3.sqlite" in the application-data folder. The first call in the
  // process also points SQLite's temporary files at the platform's temporary folder. When a folder is missing,
  // every statement fails with "Unable to get temporary directory" or "Unable to get application support
  // directory". Returns at once; nothing is opened yet.
  [[nodiscard]] static DatabaseConnection openConnection();

  [[nodiscard]] static Projects projects() { return {}; }
  [[nodiscard]] static TodoStatus todoStatus() { return {}; }
  [[nodiscard]] static Todos todos() { return {}; }
  [[nodiscard]] static TodoTodoTable todoTodoTable() { return {}; }
  [[nodiscard]] static Chats chats() { return {}; }
  [[nodiscard]] static ChatMessages chatMessages() { return {}; }
  [[nodiscard]] static Goals goals() { return {}; }
  [[nodiscard]] static GoalsTasks goalsTasks() { return {}; }
  // The eight tables in entity order (creation order, and the order in which resetDb empties them).
  [[nodiscard]] static const std::array<const TableInfo*, 8>& allTables() { return schema::kAllTables; }

  // Inserts the statuses "Pending", "In Progress" and "Completed" of a project, in that order, one statement
  // each and without a transaction: a failure leaves the ones before it.
  QFuture<void> createDefaultStatuses(std::int64_t projectId);
  // The same statuses written by a job of the caller's, so that they can share its transaction.
  static void insertDefaultStatuses(DbSession& db, std::int64_t projectId);
  // Empties every table and restarts every id counter, all in one transaction, and the search index with them.
  // Watches of the emptied tables load again.
  QFuture<void> resetDb();

  // One job, outside any transaction: each statement commits on its own.
  template <class F>
  auto run(F&& job) -> QFuture<std::invoke_result_t<F&, DbSession&>> {
    return submit<std::invoke_result_t<F&, DbSession&>>(std::forward<F>(job), JobKind::plain);
  }

  // One job between BEGIN and COMMIT; an exception rolls everything back and fails the future. Watches hear of
  // the job's writes once it has ended, committed or not.
  template <class F>
  auto transaction(F&& job) -> QFuture<std::invoke_result_t<F&, DbSession&>> {
    return submit<std::invoke_result_t<F&, DbSession&>>(std::forward<F>(job), JobKind::transaction);
  }

  // One job that only reads, on a reader thread of its own: it sees the file as a job in its place in the
  // queue would (every write submitted before it, none after it), and runs beside the jobs and reads that
  // come after it. All its statements see that one state; a write in it fails ("attempt to write a readonly
  // database"). It resolves like run() but tells no watch anything. Until the file has been opened (created,
  // upgraded), while every reader is busy, and wherever the file cannot be shared, reads queue on the worker
  // like run().
  template <class F>
  auto read(F&& job) -> QFuture<std::invoke_result_t<F&, DbSession&>> {
    return submit<std::invoke_result_t<F&, DbSession&>>(std::forward<F>(job), JobKind::read);
  }

  // Hands back the memory that the connections keep for reuse between jobs (their page caches), each on its own
  // thread once the jobs before it have ended; resolves (on no particular thread) once all have. For a quiet
  // moment: the next reads fetch their pages from the file again. It counts as no job for the activity
  // observer. After close() it resolves at once.
  QFuture<void> releaseMemory();

  // Called on the submitting thread for every run(), transaction() and read() from now on (an idle timer's
  // cue; a watch's loads follow the writes that called it already). Set it on the UI thread before jobs come from
  // other threads.
  void setActivityObserver(std::function<void()> observer) { activity_ = std::move(observer); }

  // Jobs submitted on `thread` from now on resolve on the database's own thread (the worker's, a reader's) as
  // soon as they have ended and their task writes are counted (taskWriteCount), instead of through the UI
  // thread's event loop. Continue them with a context object on `thread`: a continuation without one runs on
  // the database's thread and holds up the jobs behind it. Watches still hear of their writes on the UI thread,
  // in order. Up to kAtOnceThreads threads at a time (one MCP endpoint each); a thread beyond them resolves as
  // any other. Callable on any thread.
  void resolveAtOnceFor(const QThread* thread);
  // Jobs submitted on `thread` from now on resolve on the UI thread again.
  void stopResolvingAtOnceFor(const QThread* thread);
  static constexpr std::size_t kAtOnceThreads = 4;

  // A live query over the declared tables; see WatchBase. The query runs on the worker.
  template <class F>
  auto watch(std::initializer_list<TableRef> tables, F&& query)
      -> std::unique_ptr<Watch<std::invoke_result_t<F&, DbSession&>>> {
    using T = std::invoke_result_t<F&, DbSession&>;
    TableSet set;
    for (const TableRef& table : tables) set.add(table.info());
    auto watch = std::make_unique<Watch<T>>(*hub_, set, std::function<T(DbSession&)>(std::forward<F>(query)));
    watch->startLoad();
    return watch;
  }

 private:
  enum class JobKind { plain, transaction, read };

  template <class T, class F>
  QFuture<T> submit(F&& job, JobKind kind) {
    if (activity_) activity_();
    const bool atOnce = resolvesAtOnce(QThread::currentThread());
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    if (hub_->closed()) {
      promise->setException(std::make_exception_ptr(DatabaseError("The database is closed")));
      promise->finish();
      return future;
    }
    auto databaseJob = makeDatabaseJob(
        [promise, kind, job = std::forward<F>(job)](DbSession& db) mutable -> std::function<void()> {
          try {
            const auto body = [&] {
              switch (kind) {
                case JobKind::transaction:
                  return db.transaction([&] { return job(db); });
                case JobKind::read:
                  return db.readOnly([&] { return job(db); });
                case JobKind::plain:
                  break;
              }
              return job(db);
            };
            if constexpr (std::is_void_v<T>) {
              body();
              return [promise] { promise->finish(); };
            } else {
              auto result = std::make_shared<T>(body());
              return [promise, result] {
                promise->addResult(std::move(*result));
                promise->finish();
              };
            }
          } catch (...) {
            return [promise, error = std::current_exception()] {
              promise->setException(error);
              promise->finish();
            };
          }
        },
        atOnce);
    if (kind == JobKind::read) {
      hub_->submitRead(std::move(databaseJob));
    } else {
      hub_->submit(std::move(databaseJob));
    }
    return future;
  }

  std::unique_ptr<WatchHub> hub_;
  std::unique_ptr<DatabaseWorker> worker_;
  // Destroyed first: its reads wait for the worker's jobs.
  std::unique_ptr<DatabaseReaderPool> readers_;
  std::function<void()> activity_;
  [[nodiscard]] bool resolvesAtOnce(const QThread* thread) const {
    return std::any_of(atOnceThreads_.begin(), atOnceThreads_.end(),
                       [thread](const std::atomic<const QThread*>& slot) { return slot.load() == thread; });
  }
  // The threads named by resolveAtOnceFor; empty slots hold null.
  std::array<std::atomic<const QThread*>, kAtOnceThreads> atOnceThreads_{};
};

}  // namespace vellora
