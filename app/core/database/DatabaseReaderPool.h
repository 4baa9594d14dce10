#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseJob.h"
#include "core/database/DatabaseWorker.h"

namespace vellora {

// A few threads beside the database worker, each with a read-only connection of its own to the same file, so
// that a slow read holds up only itself: writes go on in the worker and other reads in the other threads.
// A read sees the file exactly as it would at its place in the worker's queue: every write submitted before
// it and none submitted after it. It runs in one read transaction, taken once the jobs before it have ended
// and before the job after it starts. Until the worker has opened the file in a mode that lets readers in
// (DbSession::acceptsReaders), and while every reader is busy, reads join the worker's queue instead: there
// they wait for the file's creation or upgrade, and fail as every job does when it cannot be opened.
class DatabaseReaderPool {
 public:
  // More reads at once than this wait for a free thread.
  static constexpr std::size_t kReaders = 3;

  // `writer` outlives the pool. `outcome` is called on a reader thread after each read.
  DatabaseReaderPool(DatabaseConnection connection, DatabaseWorker& writer, DatabaseWorker::Outcome outcome);
  DatabaseReaderPool(const DatabaseReaderPool&) = delete;
  DatabaseReaderPool& operator=(const DatabaseReaderPool&) = delete;
  // Runs the reads already submitted, then closes the connections.
  ~DatabaseReaderPool();

  // Thread-safe. The job must write nothing (a reader's connection refuses writes).
  void submit(std::unique_ptr<DatabaseJob> job);

  // Has every reader free its connection's page cache on its own thread, a busy one once its read has ended,
  // then calls `done` on the thread of the last of them (at once when no reader has started yet, and at the
  // latest when the pool goes). Thread-safe.
  void releaseMemory(std::function<void()> done);

 private:
  struct Read {
    std::uint64_t afterJob = 0;
    std::unique_ptr<DatabaseJob> job;
  };

  // `releasedFor`: the release requests made before the reader started.
  void loop(DatabaseConnection connection, std::uint64_t releasedFor);
  // Called with the lock held, by a reader that has released its memory for the latest request; returns the
  // callbacks to call once the lock is let go.
  std::vector<std::function<void()>> releasedOne();

  const DatabaseConnection connection_;
  DatabaseWorker& writer_;
  const DatabaseWorker::Outcome outcome_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Read> queue_;
  std::vector<std::thread> threads_;
  // Threads waiting for a read or about to, the ones just started included.
  std::size_t free_ = 0;
  bool stopping_ = false;
  // Memory releases: the count of requests so far, how many readers have yet to release for the latest one,
  // and whom to tell when they all have.
  std::uint64_t releaseRequests_ = 0;
  std::size_t releasesPending_ = 0;
  std::vector<std::function<void()>> releaseDone_;
};

}  // namespace vellora
