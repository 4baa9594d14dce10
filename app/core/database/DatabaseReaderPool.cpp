#include "core/database/DatabaseReaderPool.h"

#include <utility>

#include "core/database/DbSession.h"

namespace vellora {

DatabaseReaderPool::DatabaseReaderPool(DatabaseConnection connection, DatabaseWorker& writer,
                                       DatabaseWorker::Outcome outcome)
    : connection_(std::move(connection)), writer_(writer), outcome_(std::move(outcome)) {}

DatabaseReaderPool::~DatabaseReaderPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  // Nothing is left to release.
  for (const auto& done : std::exchange(releaseDone_, {})) done();
}

void DatabaseReaderPool::releaseMemory(std::function<void()> done) {
  {
    std::lock_guard lock(mutex_);
    if (!threads_.empty()) {
      // Each reader releases once for the latest request, which covers the earlier ones still pending.
      ++releaseRequests_;
      releasesPending_ = threads_.size();
      releaseDone_.push_back(std::move(done));
      wake_.notify_all();
      return;
    }
  }
  done();
}

std::vector<std::function<void()>> DatabaseReaderPool::releasedOne() {
  if (releasesPending_ == 0 || --releasesPending_ > 0) return {};
  return std::exchange(releaseDone_, {});
}

void DatabaseReaderPool::submit(std::unique_ptr<DatabaseJob> job) {
  {
    std::lock_guard lock(mutex_);
    // Only a read that gets a reader at once may hold up the worker's next job until it starts.
    const bool readerFree = queue_.size() < free_ || threads_.size() < kReaders;
    if (writer_.acceptsReaders() && readerFree) {
      queue_.push_back({writer_.placeRead(), std::move(job)});
      // Threads start as reads overlap, each opening its connection with its first read.
      if (queue_.size() > free_) {
        ++free_;
        // It holds nothing yet: the releases asked for before it need not wait for it, those after it do.
        threads_.emplace_back([this, connection = connection_, released = releaseRequests_]() mutable {
          loop(std::move(connection), released);
        });
      }
      wake_.notify_one();
      return;
    }
  }
  writer_.submit(std::move(job));
}

void DatabaseReaderPool::loop(DatabaseConnection connection, std::uint64_t releasedFor) {
  DbSession session(std::move(connection), DbSession::Access::readOnly);
  for (;;) {
    Read next;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty() || releasedFor != releaseRequests_; });
      if (releasedFor != releaseRequests_) {
        releasedFor = releaseRequests_;
        lock.unlock();
        session.releaseMemory();
        lock.lock();
        // A request made meanwhile is released for on the next round, and counted then.
        const std::vector<std::function<void()>> done =
            releasedFor == releaseRequests_ ? releasedOne() : std::vector<std::function<void()>>();
        lock.unlock();
        for (const auto& tell : done) tell();
        continue;
      }
      if (queue_.empty()) return;
      next = std::move(queue_.front());
      queue_.pop_front();
      --free_;
    }
    writer_.waitUntilEnded(next.afterJob);
    // The read transaction takes its view of the file at its first read. Should that fail, the job's own
    // first statement fails the same way and reports it.
    try {
      session.beginRead();
    } catch (const std::exception&) {
    }
    writer_.readStarted(next.afterJob);
    std::function<void()> deliver = next.job->run(session);
    const bool atOnce = next.job->deliversAtOnce();
    next.job.reset();
    try {
      session.execute("COMMIT");
    } catch (const std::exception&) {
      // No transaction was left to end.
    }
    // A read wrote nothing, so it concerns no watch.
    outcome_(0, TableSet(), TaskProjects(), std::move(deliver), atOnce);
    std::lock_guard lock(mutex_);
    ++free_;
  }
}

}  // namespace vellora
