#include "core/database/DatabaseReaderPool.h"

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
}

void DatabaseReaderPool::submit(std::unique_ptr<DatabaseJob> job) {
  if (!writer_.acceptsReaders()) {
    writer_.submit(std::move(job));
    return;
  }
  const std::uint64_t afterJob = writer_.lastSubmitted();
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({afterJob, std::move(job)});
    // Threads start as reads overlap, each opening its connection with its first read.
    if (queue_.size() > free_ && threads_.size() < kReaders) {
      ++free_;
      threads_.emplace_back([this, connection = connection_]() mutable { loop(std::move(connection)); });
    }
  }
  wake_.notify_one();
}

void DatabaseReaderPool::loop(DatabaseConnection connection) {
  DbSession session(std::move(connection), DbSession::Access::readOnly);
  for (;;) {
    Read next;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      next = std::move(queue_.front());
      queue_.pop_front();
      --free_;
    }
    writer_.waitUntilEnded(next.afterJob);
    std::function<void()> deliver = next.job->run(session);
    next.job.reset();
    // A read wrote nothing, so it concerns no watch.
    outcome_(0, TableSet(), std::move(deliver));
    std::lock_guard lock(mutex_);
    ++free_;
  }
}

}  // namespace vellora
