#pragma once

namespace vellora {

// Process-wide allocator setting for a process that answers large MCP results (a thousand tasks is a few
// hundred kilobytes, built and freed per call). By default glibc maps such buffers fresh and gives freed memory
// back to the kernel at once, so every call pays a hundred page faults, which cost more than the JSON work
// itself. This keeps up to 16 MiB of freed memory for reuse and maps only buffers above 4 MiB separately.
// Call once at start-up, before threads start; it does nothing on other C libraries.
class HeapRetention {
 public:
  static void keepFreedMemoryForReuse();
};

}  // namespace vellora
