#include "components/metro/MetroLayout.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace vellora {

namespace {

// A set of 64-bit keys with open addressing over a table the caller keeps: the layout's hot path makes a few
// insertions per link, where a node-based set would cost an allocation each, and a table kept from one layout
// to the next costs no fresh pages.
class KeySet {
 public:
  KeySet(std::vector<std::uint64_t>& table, std::size_t expected) : slots_(table) {
    slots_.assign(std::bit_ceil(std::max<std::size_t>(16, expected * 2)), kEmpty);
    mask_ = slots_.size() - 1;
  }

  // True when `key` was not in the set yet.
  bool insert(std::uint64_t key) {
    for (std::size_t i = hash(key) & mask_;; i = (i + 1) & mask_) {
      if (slots_[i] == key) return false;
      if (slots_[i] == kEmpty) {
        slots_[i] = key;
        return true;
      }
    }
  }

 private:
  static constexpr std::uint64_t kEmpty = std::numeric_limits<std::uint64_t>::max();
  static std::size_t hash(std::uint64_t key) { return std::size_t((key * 0x9E3779B97F4A7C15ull) >> 17); }

  std::vector<std::uint64_t>& slots_;
  std::size_t mask_ = 0;
};

// Item ids to their index in ascending id order.
class IdIndex {
 public:
  IdIndex(std::vector<int>& table, const std::vector<std::int64_t>& ids) : slots_(table), ids_(ids) {
    slots_.assign(std::bit_ceil(std::max<std::size_t>(16, ids.size() * 2)), -1);
    mask_ = slots_.size() - 1;
    for (int i = 0; i < int(ids.size()); ++i) {
      std::size_t slot = hash(ids[std::size_t(i)]) & mask_;
      while (slots_[slot] >= 0) slot = (slot + 1) & mask_;
      slots_[slot] = i;
    }
  }

  // The index of `id`, or -1 when it is not an item.
  [[nodiscard]] int find(std::int64_t id) const {
    for (std::size_t slot = hash(id) & mask_;; slot = (slot + 1) & mask_) {
      const int index = slots_[slot];
      if (index < 0) return -1;
      if (ids_[std::size_t(index)] == id) return index;
    }
  }

 private:
  static std::size_t hash(std::int64_t id) { return std::size_t((std::uint64_t(id) * 0x9E3779B97F4A7C15ull) >> 17); }

  std::vector<int>& slots_;
  const std::vector<std::int64_t>& ids_;
  std::size_t mask_ = 0;
};

// The hash tables' storage, kept per thread between layouts; nothing of one layout is read by the next.
struct Scratch {
  std::vector<int> ids;
  std::vector<std::uint64_t> edges;
  std::vector<std::uint64_t> segments;
};

Scratch& scratch() {
  thread_local Scratch tables;
  return tables;
}

std::uint64_t pairKey(int a, int b) { return (std::uint64_t(std::uint32_t(a)) << 32) | std::uint32_t(b); }

}  // namespace

const MetroStation* MetroLayout::station(std::int64_t id) const {
  const auto found = std::ranges::lower_bound(stations, id, {}, &MetroStation::id);
  return found != stations.end() && found->id == id ? &*found : nullptr;
}

MetroLayout layoutMetro(const std::map<std::int64_t, QDateTime>& dates, const std::vector<MetroLink>& links) {
  MetroLayout layout;
  if (dates.empty()) return layout;

  const int n = int(dates.size());
  std::vector<std::int64_t> ids;
  // The dates as they are: two local times of one offset compare without working out their milliseconds since
  // the epoch, which costs more than the rest of the layout for thousands of items.
  std::vector<const QDateTime*> when;
  ids.reserve(std::size_t(n));
  when.reserve(std::size_t(n));
  for (const auto& [id, date] : dates) {
    ids.push_back(id);
    when.push_back(&date);
  }
  // An invalid date is earlier than every valid one.
  const auto earlier = [&when](int a, int b) {
    const QDateTime& x = *when[std::size_t(a)];
    const QDateTime& y = *when[std::size_t(b)];
    if (!x.isValid() || !y.isValid()) return !x.isValid() && y.isValid();
    return x < y;
  };
  Scratch& tables = scratch();
  const IdIndex index(tables.ids, ids);

  // The links between two different items, each once as an undirected edge, and every usable link as indexes
  // for the segments.
  std::vector<std::pair<int, int>> usable;
  std::vector<std::pair<int, int>> edges;
  usable.reserve(links.size());
  edges.reserve(links.size());
  KeySet seenEdges(tables.edges, links.size());
  for (const auto& [from, to] : links) {
    const int a = index.find(from);
    const int b = index.find(to);
    if (a < 0 || b < 0 || a == b) continue;
    usable.emplace_back(a, b);
    if (seenEdges.insert(pairKey(std::min(a, b), std::max(a, b)))) edges.emplace_back(a, b);
  }
  // The neighbour table in compact form: the neighbours of i are neighbours[start[i], start[i + 1]), in the
  // order their links came.
  std::vector<int> start(std::size_t(n) + 1, 0);
  for (const auto& [a, b] : edges) {
    ++start[std::size_t(a) + 1];
    ++start[std::size_t(b) + 1];
  }
  for (int i = 0; i < n; ++i) start[std::size_t(i) + 1] += start[std::size_t(i)];
  std::vector<int> neighbours(static_cast<std::size_t>(start[std::size_t(n)]));
  {
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (const auto& [a, b] : edges) {
      neighbours[std::size_t(fill[std::size_t(a)]++)] = b;
      neighbours[std::size_t(fill[std::size_t(b)]++)] = a;
    }
  }

  // The latest date wins; ids ascend, so of equal dates the later index is the larger id.
  int finish = 0;
  for (int i = 1; i < n; ++i)
    if (!earlier(i, finish)) finish = i;

  std::vector<int> distance(static_cast<std::size_t>(n), -1);
  std::vector<int> queue;
  queue.reserve(std::size_t(n));
  distance[std::size_t(finish)] = 0;
  queue.push_back(finish);
  int maxReached = 0;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int current = queue[head];
    const int next = distance[std::size_t(current)] + 1;
    for (int k = start[std::size_t(current)]; k < start[std::size_t(current) + 1]; ++k) {
      const int neighbour = neighbours[std::size_t(k)];
      if (distance[std::size_t(neighbour)] >= 0) continue;
      distance[std::size_t(neighbour)] = next;
      maxReached = next;
      queue.push_back(neighbour);
    }
  }
  const int deepest = int(queue.size()) < n ? maxReached + 1 : maxReached;
  layout.rowCount = deepest + 1;
  layout.finish = ids[std::size_t(finish)];

  std::vector<int> row(static_cast<std::size_t>(n));
  std::vector<int> rowStart(std::size_t(layout.rowCount) + 1, 0);
  for (int i = 0; i < n; ++i) {
    const int d = distance[std::size_t(i)];
    row[std::size_t(i)] = deepest - (d < 0 ? maxReached + 1 : d);
    ++rowStart[std::size_t(row[std::size_t(i)]) + 1];
  }
  for (int r = 0; r < layout.rowCount; ++r) rowStart[std::size_t(r) + 1] += rowStart[std::size_t(r)];
  // Each row's members in ascending id order.
  std::vector<int> byRow(static_cast<std::size_t>(n));
  {
    std::vector<int> fill(rowStart.begin(), rowStart.end() - 1);
    for (int i = 0; i < n; ++i) byRow[std::size_t(fill[std::size_t(row[std::size_t(i)])]++)] = i;
  }

  std::vector<double> position(static_cast<std::size_t>(n), 0.5);
  std::vector<double> key(static_cast<std::size_t>(n), 0.5);
  for (int r = 0; r < layout.rowCount; ++r) {
    const auto first = byRow.begin() + rowStart[std::size_t(r)];
    const auto last = byRow.begin() + rowStart[std::size_t(r) + 1];
    for (auto it = first; it != last; ++it) {
      double sum = 0;
      int count = 0;
      for (int k = start[std::size_t(*it)]; k < start[std::size_t(*it) + 1]; ++k) {
        const int neighbour = neighbours[std::size_t(k)];
        if (row[std::size_t(neighbour)] >= r) continue;
        sum += position[std::size_t(neighbour)];
        ++count;
      }
      key[std::size_t(*it)] = count > 0 ? sum / count : 0.5;
    }
    std::sort(first, last, [&](int a, int b) {
      if (key[std::size_t(a)] != key[std::size_t(b)]) return key[std::size_t(a)] < key[std::size_t(b)];
      if (earlier(a, b)) return true;
      if (earlier(b, a)) return false;
      return a < b;
    });
    const double places = double(last - first) + 1;
    for (auto it = first; it != last; ++it) position[std::size_t(*it)] = double(it - first + 1) / places;
  }

  KeySet seenSegments(tables.segments, usable.size());
  for (auto [a, b] : usable) {
    if (row[std::size_t(a)] > row[std::size_t(b)]) std::swap(a, b);
    if (seenSegments.insert(pairKey(a, b))) layout.segments.emplace_back(ids[std::size_t(a)], ids[std::size_t(b)]);
  }

  layout.stations.reserve(std::size_t(n));
  for (int i = 0; i < n; ++i)
    layout.stations.push_back({ids[std::size_t(i)], row[std::size_t(i)], position[std::size_t(i)]});
  return layout;
}

}  // namespace vellora
