// The metro layout of a large goal: 5,000 stations with 10,000 links laid out in full, against the floor of any
// such layout, sorting the stations by date alone. The program prints their ratio (goal: the layout takes at
// most 10 times the sort, and at most 10 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iostream>
#include <random>

#include "BenchRunner.h"
#include "components/metro/MetroLayout.h"

namespace {

using namespace vellora;

// Stations over a year in a shuffled id order, each linked to two earlier ones: a goal of many branches that
// join on their way to the finish.
struct Goal {
  explicit Goal(int count) {
    std::mt19937 random(7);
    const QDateTime first(QDate(2026, 1, 1), QTime(9, 0), Qt::LocalTime);
    std::vector<std::int64_t> ids(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) ids[std::size_t(i)] = 1000 + std::int64_t(i) * 3;
    std::shuffle(ids.begin(), ids.end(), random);
    for (int i = 0; i < count; ++i) dates.emplace(ids[std::size_t(i)], first.addSecs(qint64(i) * 6151));
    for (int i = 1; i < count; ++i) {
      std::uniform_int_distribution<int> earlier(std::max(0, i - 40), i - 1);
      links.emplace_back(ids[std::size_t(earlier(random))], ids[std::size_t(i)]);
      links.emplace_back(ids[std::size_t(i)], ids[std::size_t(earlier(random))]);
    }
    links.emplace_back(ids.front(), ids.back());
    links.emplace_back(ids.back(), ids.front());
  }
  std::map<std::int64_t, QDateTime> dates;
  std::vector<MetroLink> links;
};

void LayoutMetro(benchmark::State& state) {
  const Goal goal(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(layoutMetro(goal.dates, goal.links));
  state.counters["links"] = double(goal.links.size());
}
BENCHMARK(LayoutMetro)->Arg(5000)->Unit(benchmark::kMicrosecond);

// What every layout pays at least: the stations in date order, from the same map.
void SortFloor(benchmark::State& state) {
  const Goal goal(int(state.range(0)));
  for (auto _ : state) {
    std::vector<std::pair<qint64, std::int64_t>> order;
    order.reserve(goal.dates.size());
    for (const auto& [id, date] : goal.dates) order.emplace_back(date.toMSecsSinceEpoch(), id);
    std::sort(order.begin(), order.end());
    benchmark::DoNotOptimize(order.data());
  }
}
BENCHMARK(SortFloor)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const vellora::bench::BenchTimes times(argc, argv);
  const double ratio = times.ratio("LayoutMetro", "SortFloor");
  if (ratio > 0) {
    std::cout << "metro layout (layout / sort by date): " << ratio << " (goal <= 10) "
              << (ratio <= 10 ? "met" : "NOT MET") << "\n";
  }
  return 0;
}
