#pragma once

#include <cstddef>

namespace vellora {

// Process-wide allocator setting for a process that answers large MCP results (a thousand tasks is a few
// hundred kilobytes, built and freed per call). By default glibc maps such buffers fresh and gives freed memory
// back to the kernel at once, so every call pays a hundred page faults, which cost more than the JSON work
// itself. This keeps up to 16 MiB of freed memory for reuse and maps only buffers above 4 MiB separately.
// Call once at start-up, before threads start; it does nothing on other C libraries.
class HeapRetention {
 public:
  // How much freed memory the allocator keeps for reuse.
  static constexpr std::size_t kRetainedBytes = 16 * 1024 * 1024;

  static void keepFreedMemoryForReuse();
  // Hands the free pages of every heap back to the system. Freed space between buffers still in use is not
  // given back on its own; a server calls this after it has let go of much more than kRetainedBytes of large
  // answers. Does nothing on other C libraries.
  static void returnFreedMemory();
};

}  // namespace vellora
