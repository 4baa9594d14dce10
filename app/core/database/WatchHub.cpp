#include "core/database/WatchHub.h"

#include <algorithm>

#include "core/database/DatabaseReaderPool.h"
#include "core/database/DatabaseWorker.h"
#include "core/database/Watch.h"

namespace vellora {

void WatchHub::post(std::uint64_t sequence, TableSet written, TaskProjects taskProjects, std::function<void()> deliver,
                    bool deliverAtOnce) {
  if (!taskProjects.empty()) {
    std::lock_guard lock(taskWriteCountsMutex_);
    for (std::int64_t project : taskProjects) ++taskWriteCounts_[project];
  }
  if (deliverAtOnce) {
    if (deliver) deliver();
    deliver = nullptr;
    // A read concerns no watch: nothing is left for the hub's thread to do.
    if (written.empty()) {
      --outstanding_;
      return;
    }
  }
  QMetaObject::invokeMethod(
      this, [this, sequence, written, deliver = std::move(deliver)] { finished(sequence, written, deliver); },
      Qt::QueuedConnection);
}

std::uint64_t WatchHub::submit(std::unique_ptr<DatabaseJob> job) {
  if (closed_ || worker_ == nullptr) return 0;
  ++outstanding_;
  return worker_->submit(std::move(job));
}

void WatchHub::submitRead(std::unique_ptr<DatabaseJob> job) {
  if (closed_ || readers_ == nullptr) return;
  ++outstanding_;
  readers_->submit(std::move(job));
}

void WatchHub::add(WatchBase* watch) { watches_.push_back(watch); }

void WatchHub::remove(WatchBase* watch) { std::erase(watches_, watch); }

void WatchHub::finished(std::uint64_t sequence, TableSet written, const std::function<void()>& deliver) {
  if (!written.empty()) {
    for (std::size_t index = 0; index < writeCounts_.size(); ++index) {
      if (written.containsIndex(static_cast<int>(index))) ++writeCounts_[index];
    }
    // Starting loads runs no receiver code, so the list cannot change underneath.
    for (WatchBase* watch : watches_) {
      if (watch->tables_.intersects(written)) watch->tablesWritten(sequence);
    }
  }
  --outstanding_;
  if (deliver) deliver();
}

}  // namespace vellora
