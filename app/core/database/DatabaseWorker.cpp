#include "core/database/DatabaseWorker.h"

#include "core/database/DbSession.h"

namespace vellora {

QString errorMessage(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("Unknown database error");
  }
}

DatabaseWorker::DatabaseWorker(DatabaseConnection connection, Outcome outcome) : outcome_(std::move(outcome)) {
  thread_ = std::thread([this, connection = std::move(connection)]() mutable { loop(std::move(connection)); });
}

DatabaseWorker::~DatabaseWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

std::uint64_t DatabaseWorker::submit(std::unique_ptr<DatabaseJob> job) {
  std::uint64_t sequence = 0;
  {
    std::lock_guard lock(mutex_);
    sequence = ++lastSequence_;
    queue_.emplace_back(sequence, std::move(job));
  }
  wake_.notify_one();
  return sequence;
}

std::uint64_t DatabaseWorker::placeRead() {
  std::lock_guard lock(mutex_);
  readsToStart_.insert(lastSequence_);
  return lastSequence_;
}

void DatabaseWorker::readStarted(std::uint64_t afterJob) {
  {
    std::lock_guard lock(mutex_);
    readsToStart_.erase(readsToStart_.find(afterJob));
  }
  ended_.notify_all();
  wake_.notify_one();
}

void DatabaseWorker::waitUntilEnded(std::uint64_t sequence) {
  std::unique_lock lock(mutex_);
  ended_.wait(lock, [&] { return lastEnded_ >= sequence; });
}

void DatabaseWorker::loop(DatabaseConnection connection) {
  DbSession session(std::move(connection));
  for (;;) {
    std::pair<std::uint64_t, std::unique_ptr<DatabaseJob>> next;
    {
      std::unique_lock lock(mutex_);
      // The session's own work (building the search index), one short step at a time while no job waits and no
      // read is about to take its view of the files, which must see them as the jobs before it left them.
      wake_.wait(
          lock, [&] { return stopping_ || !queue_.empty() || (readsToStart_.empty() && session.hasBackgroundWork()); });
      if (queue_.empty()) {
        if (stopping_) return;
        lock.unlock();
        session.backgroundStep();
        continue;
      }
      next = std::move(queue_.front());
      queue_.pop_front();
      // A read placed before this job must not see its writes. Reads start as soon as the job before them has
      // ended, on a reader that was free when they were placed, so this waits for a moment only.
      ended_.wait(lock, [&] { return readsToStart_.empty() || *readsToStart_.begin() >= next.first; });
    }
    session.startJob();
    std::function<void()> deliver = next.second->run(session);
    const bool atOnce = next.second->deliversAtOnce();
    next.second.reset();
    session.endJob();
    // Before the job's future can resolve, so that a read its continuation submits may go to a reader.
    if (session.acceptsReaders()) acceptsReaders_.store(true);
    {
      std::lock_guard lock(mutex_);
      lastEnded_ = next.first;
    }
    ended_.notify_all();
    outcome_(next.first, session.takeWrittenTables(), session.takeWrittenTaskProjects(), std::move(deliver), atOnce);
  }
}

}  // namespace vellora
