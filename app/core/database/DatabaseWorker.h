#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseJob.h"
#include "core/database/TableInfo.h"

namespace vellora {

// The one thread that owns the read-write SQLite connection. Jobs run one at a time, in the order they were submitted;
// a transaction is a single job, so nothing else runs between its BEGIN and its COMMIT or ROLLBACK.
class DatabaseWorker {
 public:
  // Called on the worker after each job with the job's number, the tables it wrote, the projects whose tasks it
  // wrote, its follow-up and whether that follow-up is to be called at once (DatabaseJob::deliversAtOnce).
  using Outcome = std::function<void(std::uint64_t sequence, TableSet written, TaskProjects taskProjects,
                                     std::function<void()> deliver, bool deliverAtOnce)>;

  DatabaseWorker(DatabaseConnection connection, Outcome outcome);
  DatabaseWorker(const DatabaseWorker&) = delete;
  DatabaseWorker& operator=(const DatabaseWorker&) = delete;
  // Runs the jobs already submitted, then closes the connection.
  ~DatabaseWorker();

  // Thread-safe. Returns the job's number; numbers grow in submission order, which is the order of execution.
  std::uint64_t submit(std::unique_ptr<DatabaseJob> job);

  // Thread-safe. Places a read after the jobs submitted so far and before every later one: the job after them
  // waits until readStarted() says that the read has taken its view of the file. Returns the number of the
  // last job before the read (0 when there is none).
  [[nodiscard]] std::uint64_t placeRead();
  // Thread-safe. The read placed after job `afterJob` sees the file now; later jobs may go on.
  void readStarted(std::uint64_t afterJob);
  // Thread-safe. Blocks until the job numbered `sequence` and all before it have ended, their writes committed.
  void waitUntilEnded(std::uint64_t sequence);
  // Thread-safe. Whether the connection has opened in a mode where read-only connections may read beside it
  // (see DbSession::acceptsReaders); stays true once it is.
  [[nodiscard]] bool acceptsReaders() const { return acceptsReaders_.load(); }

 private:
  void loop(DatabaseConnection connection);

  Outcome outcome_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable ended_;
  std::uint64_t lastEnded_ = 0;
  // For each placed read that has not started yet, the job it comes after.
  std::multiset<std::uint64_t> readsToStart_;
  std::atomic<bool> acceptsReaders_{false};
  std::deque<std::pair<std::uint64_t, std::unique_ptr<DatabaseJob>>> queue_;
  std::uint64_t lastSequence_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace vellora
