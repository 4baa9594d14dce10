#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

#include "core/platform/HeapRetention.h"

using namespace vellora;

namespace {

// This process's resident set, in megabytes.
double residentMegabytes() {
  long pages = 0;
  long resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

TEST(HeapRetentionTest, AThreadGivesBackTheFreeEndOfItsHeapThatTheProcessWideTrimLeaves) {
#if !defined(__GLIBC__)
  GTEST_SKIP() << "the heaps of glibc only";
#endif
  HeapRetention::keepFreedMemoryForReuse();
  std::promise<void> freed;
  std::promise<void> trimmedElsewhere;
  double afterFree = 0;
  double afterOwnTrim = 0;
  // A thread of its own has a heap of its own: 12 MB in blocks of 4 KB, written and freed again, stay at its
  // end for reuse (less than the retained bytes).
  std::thread worker([&] {
    std::vector<char*> blocks;
    blocks.reserve(3000);  // before the blocks, so that they all lie at the heap's end
    for (int i = 0; i < 3000; ++i) {
      blocks.push_back(static_cast<char*>(std::malloc(4096)));
      std::memset(blocks.back(), 1, 4096);
    }
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) std::free(*block);
    afterFree = residentMegabytes();
    freed.set_value();
    trimmedElsewhere.get_future().wait();
    HeapRetention::returnThreadHeap();
    afterOwnTrim = residentMegabytes();
  });
  freed.get_future().wait();
  HeapRetention::returnFreedMemory();  // from another thread: cannot shrink the worker's heap
  const double afterProcessTrim = residentMegabytes();
  trimmedElsewhere.set_value();
  worker.join();

  EXPECT_GT(afterProcessTrim, afterFree - 2) << "the process-wide trim reached the thread's heap after all";
  EXPECT_LT(afterOwnTrim, afterProcessTrim - 10) << "the thread's heap kept its free end";
}

}  // namespace
