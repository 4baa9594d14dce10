#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vellora {

// One CPU this process may run on, as the thread count sees it.
struct AllowedCpu {
  int cpu = 0;      // the kernel's CPU number
  int core = 0;     // the physical core it belongs to: CPUs that share it (hyper-threads) share this number
  double busy = 0;  // share of the last moments that other work kept it busy, 0..1
};

// How many threads llama.cpp should compute with. An explicit setting (`configured` > 0) wins. Otherwise one
// thread per physical core among `allowed` that is mostly idle (busy under a half on every CPU of the core),
// at least 1 and at most `kMaxLlamaThreads`. llama.cpp's threads meet at a spinning barrier after every operation,
// so a thread that has to share its core with another program stalls all the others at each of these: on four
// busy cores four threads took more than a thousand times as long as one. Hyper-threads of one core share its
// arithmetic units and add nothing to a memory-bound generation, so they count once.
int chooseLlamaThreads(const std::vector<AllowedCpu>& allowed, int configured);

// A parse-sized prompt on a small model ran 2.7 times as fast at 8 threads as at 1 but only 1.2 times as fast as at
// 6: more threads win little, and each one more is another chance to meet a core that some other program takes.
constexpr int kMaxLlamaThreads = 8;

// Reads which CPUs this process may run on (sched_getaffinity), their physical cores (sysfs topology) and how
// busy each was since the previous call (/proc/stat). The first call, and a call that follows the previous one
// within `minimumWindow`, waits for the rest of the window so that the shares mean something. What cannot be read
// is taken as idle, and CPUs without topology as cores of their own.
class CpuAvailability {
 public:
  explicit CpuAvailability(std::chrono::milliseconds minimumWindow = std::chrono::milliseconds(40));

  // The allowed CPUs with their busy shares since the last call (or since construction).
  std::vector<AllowedCpu> sample();
  // Starts a new window without reading the shares (after work of our own that should not count as busy).
  void restart();

 private:
  struct Times {
    std::uint64_t busy = 0;
    std::uint64_t total = 0;
  };
  static std::vector<std::optional<Times>> readTimes();

  std::chrono::milliseconds minimumWindow_;
  std::chrono::steady_clock::time_point since_;
  std::vector<std::optional<Times>> previous_;
};

// Parses a kernel CPU list ("0-3,8,10-11") into CPU numbers; an ill-formed list gives the numbers read so far.
std::vector<int> parseCpuList(const std::string& text);

}  // namespace vellora
