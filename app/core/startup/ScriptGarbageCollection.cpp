/*
 * Compares the bytes in use with a mark on each timer tick; check() then collects, only hands
 * back, or does nothing, and the mark moves only when it acted.
 */
#include "core/startup/ScriptGarbageCollection.h"

#include <QThreadPool>

#include "core/platform/HeapRetention.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vellora {

namespace {

void handBackOnPoolThread() { QThreadPool::globalInstance()->start(&HeapRetention::returnFreedMemory); }

}  // namespace

ScriptGarbageCollection::ScriptGarbageCollection(std::function<void()> collect, std::function<std::size_t()> bytesInUse,
                                                 std::function<void()> handBack, QObject* parent)
    : QObject(parent),
      collect_(std::move(collect)),
      bytesInUse_(bytesInUse ? std::move(bytesInUse) : &ScriptGarbageCollection::allocatorBytesInUse),
      handBack_(handBack ? std::move(handBack) : &handBackOnPoolThread),
      mark_(bytesInUse_()) {
  timer_.setInterval(kInterval);
  connect(&timer_, &QTimer::timeout, this, &ScriptGarbageCollection::check);
  timer_.start();
}

void ScriptGarbageCollection::check() {
  const std::size_t inUse = bytesInUse_();
  // Adding here avoids the unsigned wrap a subtraction would give on a grown heap. With the mark
  // at 10 MiB, 6 MiB in use is handed back and 14 MiB collects.
  if (inUse + kGrowthBytes <= mark_) {
    // Freed elsewhere; garbage counts from here.
    handBack_();
    mark_ = inUse;
    return;
  }
  if (inUse < mark_ + kGrowthBytes) return;
  collect_();
  ++collections_;
  handBack_();
  // Read again after collecting, so that what survived becomes the new base.
  mark_ = bytesInUse_();
}

std::size_t ScriptGarbageCollection::allocatorBytesInUse() {
#if defined(__GLIBC__)
  const struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
#else
  return 0;
#endif
}

}  // namespace vellora
