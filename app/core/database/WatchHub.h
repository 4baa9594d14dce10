#pragma once

#include <QObject>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/database/DatabaseJob.h"
#include "core/database/TableInfo.h"

namespace vellora {

class DatabaseReaderPool;
class DatabaseWorker;
class WatchBase;

// Lives on the UI thread. Receives every finished job from the worker, in execution order: first the tables the
// job wrote go to the watches that read them, then the job's follow-up runs (resolving its future). The
// follow-up of a job that delivers at once runs on the job's thread instead, before the watches hear of it.
class WatchHub final : public QObject {
 public:
  explicit WatchHub(DatabaseWorker* worker = nullptr) : worker_(worker) {}
  void setWorker(DatabaseWorker* worker) { worker_ = worker; }
  void setReaders(DatabaseReaderPool* readers) { readers_ = readers; }

  // Thread-safe: counts the job's task writes, then hands the finished job over to the hub's thread; with
  // `deliverAtOnce`, `deliver` runs here first and only the watches hear of the job there.
  void post(std::uint64_t sequence, TableSet written, TaskProjects taskProjects, std::function<void()> deliver,
            bool deliverAtOnce);

  // Hands a job to the worker; once the hub is closed the job is dropped and 0 returned.
  std::uint64_t submit(std::unique_ptr<DatabaseJob> job);
  // Hands a job that writes nothing to the readers; once the hub is closed the job is dropped.
  void submitRead(std::unique_ptr<DatabaseJob> job);
  // Whether every submitted job has run and its follow-up has been delivered.
  [[nodiscard]] bool idle() const { return outstanding_.load() == 0; }
  // From now on submit() refuses jobs; AppDatabase::close() calls it once the queue has drained.
  void close() { closed_ = true; }
  [[nodiscard]] bool closed() const { return closed_.load(); }
  // How many finished jobs have written the table so far, counted on the hub's thread before their futures
  // resolve: a value read there covers every write that has been acknowledged.
  [[nodiscard]] std::uint64_t writeCount(const TableInfo& table) const {
    return writeCounts_[static_cast<std::size_t>(table.index)];
  }
  // How many finished jobs have written tasks of the project (kNoProject: tasks without one), by every
  // statement, typed or not, through the writer's triggers. Counted on the worker as soon as the job has ended,
  // before the next job runs and before its future resolves wherever it resolves: it may be read on any
  // thread, and a thread that learnt of a write through the write's future reads it counted.
  [[nodiscard]] std::uint64_t taskWriteCount(std::int64_t projectId) const {
    std::lock_guard lock(taskWriteCountsMutex_);
    const auto it = taskWriteCounts_.find(projectId);
    return it == taskWriteCounts_.end() ? 0 : it->second;
  }
  void add(WatchBase* watch);
  void remove(WatchBase* watch);

 private:
  void finished(std::uint64_t sequence, TableSet written, const std::function<void()>& deliver);

  DatabaseWorker* worker_;
  DatabaseReaderPool* readers_ = nullptr;
  std::vector<WatchBase*> watches_;
  // Jobs submitted whose follow-up has not run yet.
  std::atomic<int> outstanding_{0};
  std::array<std::uint64_t, 32> writeCounts_{};
  mutable std::mutex taskWriteCountsMutex_;
  std::unordered_map<std::int64_t, std::uint64_t> taskWriteCounts_;
  // Read by the threads that submit jobs (the MCP endpoint's too).
  std::atomic<bool> closed_{false};
};

}  // namespace vellora
