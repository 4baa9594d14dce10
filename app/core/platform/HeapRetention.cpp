#include "core/platform/HeapRetention.h"

#include <cstdlib>  // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>

#include <mutex>
#endif

namespace vellora {

#if defined(__GLIBC__)
namespace {

// glibc shrinks a thread's heap only when a block of at least 64 KiB is freed into it and the heap's free end
// is above the trim threshold. A freed block this large, with the threshold lowered for the moment, shrinks it.
constexpr std::size_t kProbeBytes = 256 * 1024;

std::mutex thresholdLock;
int threadsTrimming = 0;

}  // namespace
#endif

void HeapRetention::keepFreedMemoryForReuse() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kRetainedBytes));
#endif
}

void HeapRetention::returnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void HeapRetention::returnThreadHeap() {
#if defined(__GLIBC__)
  {
    const std::lock_guard lock(thresholdLock);
    if (threadsTrimming++ == 0) mallopt(M_TRIM_THRESHOLD, static_cast<int>(kProbeBytes));
  }
  // volatile: the compiler would otherwise drop an allocation that is freed unused.
  void* volatile probe = std::malloc(kProbeBytes);
  std::free(probe);
  const std::lock_guard lock(thresholdLock);
  if (--threadsTrimming == 0) mallopt(M_TRIM_THRESHOLD, static_cast<int>(kRetainedBytes));
#endif
}

}  // namespace vellora
