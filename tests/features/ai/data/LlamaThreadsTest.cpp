#include <gtest/gtest.h>
#include <sched.h>

#include <string>
#include <vector>

#include "features/ai/data/LlamaThreads.h"

using namespace vellora;

namespace {

// CPUs 0..count-1, each its own core, all with the same busy share.
std::vector<AllowedCpu> cores(int count, double busy = 0.0) {
  std::vector<AllowedCpu> cpus;
  for (int cpu = 0; cpu < count; ++cpu) cpus.push_back({cpu, cpu, busy});
  return cpus;
}

struct ThreadCase {
  const char* name;
  std::vector<AllowedCpu> allowed;
  int configured;
  int expected;
};

}  // namespace

TEST(LlamaThreadsTest, OneThreadPerFreePhysicalCoreOfThoseAllowed) {
  const std::vector<ThreadCase> cases{
      {"an explicit setting wins", cores(2, 1.0), 6, 6},
      {"four idle cores", cores(4), 0, 4},
      {"confined to two cores", {{0, 0, 0.0}, {1, 1, 0.1}}, 0, 2},
      {"hyper-threads count once",
       {{0, 0, 0.0}, {1, 1, 0.0}, {2, 2, 0.0}, {3, 3, 0.0}, {4, 0, 0.0}, {5, 1, 0.0}, {6, 2, 0.0}, {7, 3, 0.0}},
       0,
       4},
      {"a busy hyper-thread takes its core", {{0, 0, 0.0}, {1, 1, 0.0}, {2, 0, 0.9}, {3, 1, 0.0}}, 0, 1},
      {"four cores busy with other programs", cores(4, 1.0), 0, 1},
      {"two of four busy", {{0, 0, 1.0}, {1, 1, 0.0}, {2, 2, 0.95}, {3, 3, 0.2}}, 0, 2},
      {"under half busy is free", cores(3, 0.49), 0, 3},
      {"half busy is taken", cores(3, 0.5), 0, 1},
      {"CPUs numbered apart", {{2, 2, 0.0}, {9, 9, 0.0}, {14, 14, 0.0}}, 0, 3},
      {"many cores stop at the cap", cores(32), 0, kMaxLlamaThreads},
      {"nothing known still computes", {}, 0, 1},
  };
  for (const ThreadCase& c : cases) {
    EXPECT_EQ(chooseLlamaThreads(c.allowed, c.configured), c.expected) << c.name;
  }
}

TEST(LlamaThreadsTest, ReadsKernelCpuLists) {
  const std::vector<std::pair<std::string, std::vector<int>>> cases{
      {"0-3,8,10-11", {0, 1, 2, 3, 8, 10, 11}},
      {"5", {5}},
      {"0,4\n", {0, 4}},
      {"", {}},
      {"3-1,7", {}},  // ill-formed: nothing after the bad range
      {"2,x", {2}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parseCpuList(text), expected) << text;
}

TEST(LlamaThreadsTest, SamplesEveryCpuThisProcessMayRunOn) {
  cpu_set_t set;
  CPU_ZERO(&set);
  ASSERT_EQ(sched_getaffinity(0, sizeof(set), &set), 0);
  CpuAvailability availability(std::chrono::milliseconds(20));
  const std::vector<AllowedCpu> cpus = availability.sample();
  ASSERT_EQ(static_cast<int>(cpus.size()), CPU_COUNT(&set));
  for (const AllowedCpu& cpu : cpus) {
    EXPECT_TRUE(CPU_ISSET(cpu.cpu, &set)) << cpu.cpu;
    EXPECT_GE(cpu.busy, 0.0);
    EXPECT_LE(cpu.busy, 1.0);
  }
}

TEST(LlamaThreadsTest, AConfinedThreadSeesOnlyItsCpus) {
  cpu_set_t original;
  CPU_ZERO(&original);
  ASSERT_EQ(sched_getaffinity(0, sizeof(original), &original), 0);
  int first = 0;
  while (!CPU_ISSET(first, &original)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
  const std::vector<AllowedCpu> cpus = CpuAvailability(std::chrono::milliseconds(0)).sample();
  sched_setaffinity(0, sizeof(original), &original);
  ASSERT_EQ(cpus.size(), 1U);
  EXPECT_EQ(cpus.front().cpu, first);
  EXPECT_EQ(chooseLlamaThreads(cpus, 0), 1);
}
