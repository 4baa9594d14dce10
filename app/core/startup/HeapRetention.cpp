/*
 * Passes the retention limits to glibc's malloc and trims its heaps on request.
 */
#include "core/startup/HeapRetention.h"

#include <cstdlib>  // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vellora {

void HeapRetention::keepFreedMemoryForReuse() {
#if defined(__GLIBC__)
  // Setting either threshold also ends glibc's own adjusting of the mmap threshold.
  mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kRetainedBytes));
#endif
}

void HeapRetention::returnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace vellora
