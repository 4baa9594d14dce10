#pragma once

#include <cstddef>

namespace vellora {

// Process-wide allocator setting for a process that answers large MCP results (a thousand tasks is a few
// hundred kilobytes, built and freed per call). By default glibc maps such buffers fresh and gives freed memory
// back to the kernel at once, so every call pays a hundred page faults, which cost more than the JSON work
// itself. This keeps up to 16 MiB of freed memory for reuse and maps only buffers above 4 MiB separately.
// glibc keeps that much at the end of each heap, and every thread that allocates gets a heap of its own (up to
// eight per core), whose end returnFreedMemory() cannot shrink: after a burst of large lists the process would
// stay larger by about that much per busy thread. Letting the threads share two heaps gives it back, but made
// the endpoint answer lists at well under half the rate in daybrook, so they keep their own, and each busy
// thread gives back the end of its own heap with returnThreadHeap() once the application is quiet.
// Call once at start-up, before threads start; it does nothing on other C libraries.
class HeapRetention {
 public:
  // How much freed memory the allocator keeps for reuse.
  static constexpr std::size_t kRetainedBytes = 16 * 1024 * 1024;

  static void keepFreedMemoryForReuse();
  // Hands the free pages of every heap back to the system (all of the main thread's heap, the free space
  // between buffers still in use in the others). Freed space between buffers is not given back on its own; a
  // server calls this after it has let go of much more than kRetainedBytes of large answers, and the
  // application once it has been quiet for a while. Does nothing on other C libraries.
  static void returnFreedMemory();
  // Hands the free end of the calling thread's own heap back to the system, down to a few pages: the part
  // returnFreedMemory() leaves. Safe beside other threads' allocations (they may trim their own heaps a little
  // more meanwhile). Does nothing on other C libraries.
  static void returnThreadHeap();
};

}  // namespace vellora
