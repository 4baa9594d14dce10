/*
 * Holds the lanes of the last build, repacks those whose tasks moved, and finds the headers and
 * bars within a band of the list and a span of time. build fills lanes_ and packed_ index for
 * index; place then derives placed_, whose entries index both, and inView reads all three. build
 * empties placed_, so inView finds nothing until place has run, while height() still gives the
 * previous total. toggle changes only collapsed_, which place reads.
 */
#include "features/timeline/presentation/TimelineLaneLayout.h"

#include <QHash>
#include <algorithm>
#include <limits>
#include <map>
#include <optional>

#include "features/timeline/presentation/TimelineLaneHeading.h"

namespace vellora {

namespace {

// The positions of the tasks of `next` that differ from those `packed` holds, when the lane holds the same tasks
// at the same times in the same order (its rows pack the same way); none when any task came, went or moved.
std::optional<std::vector<std::size_t>> differingInPlace(const std::vector<Todo>& packed,
                                                         const std::vector<const Todo*>& next) {
  // Tasks are compared position by position, so the same tasks delivered in another order also
  // count as moved and the lane is packed again.
  if (packed.size() != next.size()) return std::nullopt;
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < packed.size(); ++i) {
    const Todo& a = packed[i];
    const Todo& b = *next[i];
    if (a == b) continue;
    // Packing depends on just these three: start and id give the sort order, start and end decide
    // the row. When they match at every position, packing again would give the same rows.
    if (a.id != b.id || a.startedAt != b.startedAt || a.completedAt != b.completedAt) return std::nullopt;
    changed.push_back(i);
  }
  return changed;
}

}  // namespace

void TimelineLaneLayout::build(const TimelineData& data, TimelineGrouping grouping) {
  ++buildCount_;
  placed_.clear();
  // Rows are kept only within one grouping. The first build comes through here too, as
  // packedGrouping_ is still unset.
  if (packedGrouping_ != grouping) {
    lanes_.clear();
    packed_.clear();
    packedGrouping_ = grouping;
  }
  QHash<QString, std::size_t> before;
  for (std::size_t i = 0; i < lanes_.size(); ++i) before.insert(lanes_[i].key.text(), i);
  std::vector<TimelineLane> lanes;
  std::vector<PackedLane> packed;
  std::vector<std::int64_t> changedInView;
  bool inPlace = true;
  for (LaneTasks& next : collectLanes(data, grouping)) {
    if (const auto old = before.constFind(next.key.text()); old != before.cend()) {
      // A lane can keep its rows and still shift, say from index 2 to 1 when a lane above it
      // disappears. Its rows are reused, but the build no longer counts as in place.
      inPlace = inPlace && *old == lanes.size();
      PackedLane& kept = packed_[*old];
      // Only what some bars show changed (a title, a status), or nothing: the rows and their times stay, and just
      // those tasks are swapped in, found in their rows by their start.
      if (const std::optional<std::vector<std::size_t>> changed = differingInPlace(kept.tasks, next.todos)) {
        TimelineLane& lane = lanes_[*old];
        for (const std::size_t i : *changed) {
          const Todo& todo = *next.todos[i];
          kept.tasks[i] = todo;
          swapInto(lane, kept, todo);
          changedInView.push_back(todo.id);
        }
        // The old lane and its packed entry are moved out, which is sound because collectLanes
        // gives each key once, so no later lane looks this entry up.
        lane.key = std::move(next.key);
        lanes.push_back(std::move(lane));
        packed.push_back(std::move(kept));
        continue;
      }
    }
    inPlace = false;
    ++packCount_;
    TimelineLane lane{std::move(next.key), packRows(next.todos)};
    PackedLane entry;
    entry.tasks.reserve(next.todos.size());
    for (const Todo* todo : next.todos) entry.tasks.push_back(*todo);
    for (const std::vector<Todo>& row : lane.rows) {
      RowTimes times;
      times.starts.reserve(row.size());
      times.ends.reserve(row.size());
      times.endsSoFar.reserve(row.size());
      qint64 latest = std::numeric_limits<qint64>::min();
      for (const Todo& todo : row) {
        times.starts.push_back(todo.startedAt.toMSecsSinceEpoch());
        times.ends.push_back(todo.completedAt.toMSecsSinceEpoch());
        // A task that ends before it starts can follow one with a later end. Ends of 8 and 5 are
        // stored as 8 and 8, which keeps the list sorted for the binary search in inView.
        latest = std::max(latest, times.ends.back());
        times.endsSoFar.push_back(latest);
      }
      entry.rows.push_back(std::move(times));
    }
    lanes.push_back(std::move(lane));
    packed.push_back(std::move(entry));
  }
  // Catches lanes lost at the bottom: if lanes 0 and 1 of three stay, each index matches and only
  // the sizes differ. This has to run before lanes_ is replaced.
  inPlace = inPlace && lanes.size() == lanes_.size();
  lanes_ = std::move(lanes);
  packed_ = std::move(packed);
  if (inPlace)
    changedInPlace_ = std::move(changedInView);
  else
    changedInPlace_.reset();
  // Each project's last status (statuses arrive by ascending id) marks its tasks as done.
  std::map<std::optional<std::int64_t>, std::int64_t> lastOfProject;
  for (const TodoStatusData& status : data.statuses) lastOfProject[status.projectId] = status.id;
  doneStatusIds_.clear();
  for (const auto& [project, id] : lastOfProject) doneStatusIds_.insert(id);
}

// Finds the task in each row by its start, then walks the run of equal starts until the id
// matches. Equal starts share a row when a task has no length, since the next one may begin where
// it ends. The stored times need no update, because differingInPlace has found them unchanged.
void TimelineLaneLayout::swapInto(TimelineLane& lane, const PackedLane& packed, const Todo& todo) {
  const qint64 start = todo.startedAt.toMSecsSinceEpoch();
  for (std::size_t r = 0; r < lane.rows.size(); ++r) {
    const std::vector<qint64>& starts = packed.rows[r].starts;
    for (auto at = std::size_t(std::lower_bound(starts.begin(), starts.end(), start) - starts.begin());
         at < starts.size() && starts[at] == start; ++at) {
      if (lane.rows[r][at].id != todo.id) continue;
      lane.rows[r][at] = todo;
      return;
    }
  }
}

void TimelineLaneLayout::place(const TimelineData& data, const AppLocalizations& texts) {
  placed_.clear();
  placed_.reserve(lanes_.size());
  double y = 0;
  for (std::size_t i = 0; i < lanes_.size(); ++i) {
    const TimelineLane& lane = lanes_[i];
    const QString key = lane.key.text();
    PlacedLane entry{.key = key,
                     .title = TimelineLaneHeading::title(lane, data, texts),
                     .color = TimelineLaneHeading::dotColor(lane.key, data),
                     .count = lane.count(),
                     .y = y,
                     .collapsed = collapsed_.contains(key),
                     .lane = i};
    // An open lane with two rows takes 34 + 2 * 34 + 2 * 3 = 108, a collapsed one just the 34 of
    // its header. inView repeats this sum, so the two must change together.
    y += kHeaderHeight;
    if (!entry.collapsed) y += double(lane.rows.size()) * kRowHeight + 2 * kBandPadding;
    placed_.push_back(std::move(entry));
  }
  height_ = y;
}

void TimelineLaneLayout::toggle(const QString& key) {
  // The set holds key texts rather than indexes, so a lane stays collapsed when a build moves it,
  // or drops it and later brings it back.
  if (!collapsed_.remove(key)) collapsed_.insert(key);
}

bool TimelineLaneLayout::isDone(const Todo& todo) const {
  return todo.statusId && doneStatusIds_.contains(*todo.statusId);
}

TimelineLaneLayout::InView TimelineLaneLayout::inView(double top, double bottom, qint64 spanStartMs,
                                                      qint64 spanEndMs) const {
  InView view;
  for (const PlacedLane& lane : placed_) {
    const bool collapsed = lane.collapsed;
    const std::vector<std::vector<Todo>>& rows = lanes_[lane.lane].rows;
    const std::vector<RowTimes>& times = packed_[lane.lane].rows;
    const double laneBottom =
        lane.y + kHeaderHeight + (collapsed ? 0 : double(rows.size()) * kRowHeight + 2 * kBandPadding);
    if (laneBottom < top) continue;
    // placed_ runs from top to bottom, so no later lane can reach into the band either.
    if (lane.y > bottom) break;
    // The header may lie above the band while the lane's rows still reach into it; then only the
    // tasks are listed.
    if (lane.y + kHeaderHeight >= top)
      view.headers.push_back({.key = lane.key,
                              .title = lane.title,
                              .color = lane.color,
                              .count = lane.count,
                              .collapsed = collapsed,
                              .y = lane.y});
    if (collapsed) continue;
    const double bandTop = lane.y + kHeaderHeight + kBandPadding;
    // Clamping comes before the cast, which could not hold a negative value. With bandTop 37, top
    // 110 and bottom 200, the quotients 2.1 and 5.8 truncate to first 2 and last 5, so rows 2, 3
    // and 4 are read.
    const auto first = std::size_t(std::clamp((top - bandTop) / kRowHeight, 0.0, double(rows.size())));
    const auto last = std::size_t(std::clamp((bottom - bandTop) / kRowHeight + 1, 0.0, double(rows.size())));
    for (std::size_t r = first; r < last; ++r) {
      const RowTimes& row = times[r];
      // Skips the leading tasks that have all ended by the start of the span. In a row of 5–10,
      // 10–20 and 20–30, the span from 20 to 25 gives begin 2 and end 3, so only the last task is
      // taken; the one that ends exactly at 20 is left out.
      const auto begin =
          std::upper_bound(row.endsSoFar.begin(), row.endsSoFar.end(), spanStartMs) - row.endsSoFar.begin();
      const auto end = std::lower_bound(row.starts.begin(), row.starts.end(), spanEndMs) - row.starts.begin();
      for (auto i = std::size_t(begin); i < std::size_t(end); ++i)
        view.tasks.push_back({.laneKey = &lane.key,
                              .todo = &rows[r][i],
                              .y = bandTop + double(r) * kRowHeight,
                              .startMs = row.starts[i],
                              .endMs = row.ends[i]});
    }
  }
  return view;
}

}  // namespace vellora
