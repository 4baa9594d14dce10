#include "core/startup/IdleMemoryRelease.h"

#include "core/database/AppDatabase.h"
#include "core/startup/HeapRetention.h"

namespace vellora {

IdleMemoryRelease::IdleMemoryRelease(AppDatabase& database, std::unique_ptr<QuietPeriod::Timer> timer, QObject* parent)
    : QObject(parent),
      database_(database),
      quiet_(
          kQuiet, [this] { release(); }, std::move(timer)) {
  database_.setActivityObserver(quiet_.activity());
}

void IdleMemoryRelease::release() {
  // The page caches go back to the allocator first, so that the trim finds them free.
  database_.releaseMemory()
      .then(QtFuture::Launch::Async, [] { HeapRetention::returnFreedMemory(); })
      .then(this, [this] { emit released(); });
}

}  // namespace vellora
