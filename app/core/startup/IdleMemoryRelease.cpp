#include "core/startup/IdleMemoryRelease.h"

#include <QPointer>
#include <QThreadPool>
#include <condition_variable>
#include <mutex>

#include "core/database/AppDatabase.h"
#include "core/platform/HeapRetention.h"

namespace vellora {

namespace {

// Has every thread of `pool` give back the free end of its own heap, then calls `done` on a pool thread. As
// many tasks as the pool may have threads each wait a moment for the others to start, so that each runs on a
// thread of its own (threads that have ended left their heaps to the ones started now). A pool busy with a
// long task is not held up for it: the waiting ends after a moment either way.
void returnPoolHeaps(QThreadPool& pool, std::function<void()> done) {
  struct Round {
    std::mutex lock;
    std::condition_variable allStarted;
    int started = 0;
    int finished = 0;
    int tasks = 0;
    std::function<void()> done;
  };
  auto round = std::make_shared<Round>();
  round->tasks = std::max(1, pool.maxThreadCount());
  round->done = std::move(done);
  for (int i = 0; i < round->tasks; ++i) {
    pool.start([round] {
      std::unique_lock lock(round->lock);
      if (++round->started == round->tasks) round->allStarted.notify_all();
      round->allStarted.wait_for(lock, std::chrono::milliseconds(50), [&] { return round->started == round->tasks; });
      lock.unlock();
      HeapRetention::returnThreadHeap();
      lock.lock();
      if (++round->finished == round->tasks) {
        lock.unlock();
        round->done();
      }
    });
  }
}

}  // namespace

IdleMemoryRelease::IdleMemoryRelease(AppDatabase& database, std::unique_ptr<QuietPeriod::Timer> timer, QObject* parent)
    : QObject(parent),
      database_(database),
      quiet_(
          kQuiet, [this] { release(); }, std::move(timer)) {
  database_.setActivityObserver(quiet_.activity());
}

void IdleMemoryRelease::release() {
  // The page caches go back to the allocator first, so that the trim finds them free.
  database_.releaseMemory().then(this, [this] {
    returnPoolHeaps(*QThreadPool::globalInstance(), [self = QPointer(this)] {
      HeapRetention::returnFreedMemory();
      if (!self) return;
      QMetaObject::invokeMethod(self.data(), [self] {
        if (self) emit self->released();
      });
    });
  });
}

}  // namespace vellora
