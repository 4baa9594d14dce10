/*
 * Counts the physical cores that other work leaves mostly idle and turns that into a thread count.
 * Busy shares come from subtracting two readings of the kernel's per-CPU tick counters; the newer
 * reading is then kept as the start of the next window, so each sample depends on the previous one
 * or on the last restart. The CPUs sampled are those of the affinity mask, grouped into cores by
 * their sysfs sibling lists.
 */
#include "features/ai/data/LlamaThreads.h"

#include <sched.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace vellora {

int chooseLlamaThreads(const std::vector<AllowedCpu>& allowed, int configured) {
  if (configured > 0) return configured;
  // A core is free when none of its CPUs is kept busy by other work.
  std::map<int, bool> coreFree;
  for (const AllowedCpu& cpu : allowed) {
    // try_emplace leaves an existing entry alone, so a core once marked busy stays busy: siblings
    // at 0.7 and 0.1 make one busy core in either order.
    const auto [entry, added] = coreFree.try_emplace(cpu.core, true);
    if (cpu.busy >= 0.5) entry->second = false;
  }
  const auto free = std::count_if(coreFree.begin(), coreFree.end(), [](const auto& core) { return core.second; });
  // An empty `allowed` or no free core still gives 1 thread, and 12 free cores give 8.
  return std::clamp(static_cast<int>(free), 1, kMaxLlamaThreads);
}

std::vector<int> parseCpuList(const std::string& text) {
  std::vector<int> cpus;
  std::istringstream stream(text);
  std::string range;
  while (std::getline(stream, range, ',')) {
    int first = 0;
    int last = 0;
    char dash = 0;
    std::istringstream part(range);
    if (!(part >> first)) break;
    if (part >> dash) {
      // A reversed range such as "3-1" ends the parse like any other bad part, and the numbers
      // before it are kept.
      if (dash != '-' || !(part >> last) || last < first) break;
    } else {
      last = first;
    }
    for (int cpu = first; cpu <= last; ++cpu) cpus.push_back(cpu);
  }
  return cpus;
}

namespace {

std::vector<int> allowedCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> cpus;
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
    }
  }
  // Reached when the affinity call fails, for example because the kernel's mask is larger than
  // cpu_set_t. hardware_concurrency may itself answer 0, hence the minimum of 1.
  if (cpus.empty()) {
    const unsigned count = std::max(1U, std::thread::hardware_concurrency());
    for (unsigned cpu = 0; cpu < count; ++cpu) cpus.push_back(static_cast<int>(cpu));
  }
  return cpus;
}

// The lowest CPU number among the hyper-threads of `cpu`'s core stands for the core.
int coreOf(int cpu) {
  std::ifstream file("/sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/topology/thread_siblings_list");
  std::string text;
  if (!std::getline(file, text)) return cpu;
  const std::vector<int> siblings = parseCpuList(text);
  return siblings.empty() ? cpu : *std::min_element(siblings.begin(), siblings.end());
}

}  // namespace

CpuAvailability::CpuAvailability(std::chrono::milliseconds minimumWindow) : minimumWindow_(minimumWindow) { restart(); }

void CpuAvailability::restart() {
  since_ = std::chrono::steady_clock::now();
  previous_ = readTimes();
}

std::vector<std::optional<CpuAvailability::Times>> CpuAvailability::readTimes() {
  std::vector<std::optional<Times>> times;
  std::ifstream file("/proc/stat");
  std::string line;
  while (std::getline(file, line)) {
    // "cpuN user nice system idle iowait irq softirq steal ..." in clock ticks; the "cpu" total line is skipped.
    if (line.rfind("cpu", 0) != 0 || line.size() < 4 || line[3] < '0' || line[3] > '9') continue;
    std::istringstream fields(line.substr(3));
    std::size_t cpu = 0;
    fields >> cpu;
    std::uint64_t value = 0;
    Times entry;
    // Stops after steal, because the guest columns that follow are already contained in user and
    // nice and would count twice.
    for (int column = 0; column < 8 && fields >> value; ++column) {
      entry.total += value;
      if (column != 3 && column != 4) entry.busy += value;  // idle and iowait leave the CPU free
    }
    if (times.size() <= cpu) times.resize(cpu + 1);
    times[cpu] = entry;
  }
  return times;
}

std::vector<AllowedCpu> CpuAvailability::sample() {
  const auto elapsed = std::chrono::steady_clock::now() - since_;
  if (elapsed < minimumWindow_) std::this_thread::sleep_for(minimumWindow_ - elapsed);
  const std::vector<std::optional<Times>> now = readTimes();
  std::vector<AllowedCpu> cpus;
  for (const int cpu : allowedCpus()) {
    AllowedCpu entry{cpu, coreOf(cpu), 0.0};
    const auto index = static_cast<std::size_t>(cpu);
    // A CPU missing from either reading keeps 0.0. Otherwise 10 more ticks in total, 4 of them
    // busy, give 0.4.
    if (index < now.size() && index < previous_.size() && now[index] && previous_[index]) {
      const std::uint64_t total = now[index]->total - previous_[index]->total;
      const std::uint64_t busy = now[index]->busy - previous_[index]->busy;
      if (total > 0) entry.busy = static_cast<double>(busy) / static_cast<double>(total);
    }
    cpus.push_back(entry);
  }
  since_ = std::chrono::steady_clock::now();
  previous_ = now;
  return cpus;
}

}  // namespace vellora
