#include "core/startup/ScriptGarbageCollection.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vellora {

ScriptGarbageCollection::ScriptGarbageCollection(std::function<void()> collect, std::function<std::size_t()> bytesInUse,
                                                 QObject* parent)
    : QObject(parent),
      collect_(std::move(collect)),
      bytesInUse_(bytesInUse ? std::move(bytesInUse) : &ScriptGarbageCollection::allocatorBytesInUse),
      mark_(bytesInUse_()) {
  timer_.setInterval(kInterval);
  connect(&timer_, &QTimer::timeout, this, &ScriptGarbageCollection::check);
  timer_.start();
}

void ScriptGarbageCollection::check() {
  const std::size_t inUse = bytesInUse_();
  if (inUse < mark_ + kGrowthBytes) {
    // Memory given back elsewhere lowers the mark, so that garbage counts from there.
    mark_ = std::min(mark_, inUse);
    return;
  }
  collect_();
  ++collections_;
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
