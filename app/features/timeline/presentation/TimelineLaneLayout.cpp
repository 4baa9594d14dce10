#include "features/timeline/presentation/TimelineLaneLayout.h"

#include <QHash>
#include <algorithm>
#include <limits>
#include <map>

#include "features/timeline/presentation/TimelineLaneHeading.h"

namespace vellora {

namespace {

bool sameTasks(const std::vector<Todo>& packed, const std::vector<const Todo*>& next) {
  return std::equal(packed.begin(), packed.end(), next.begin(), next.end(),
                    [](const Todo& a, const Todo* b) { return a == *b; });
}

// The same tasks at the same times, in the same order: the lane's rows pack the same way.
bool samePlaces(const std::vector<Todo>& packed, const std::vector<const Todo*>& next) {
  return std::equal(packed.begin(), packed.end(), next.begin(), next.end(), [](const Todo& a, const Todo* b) {
    return a.id == b->id && a.startedAt == b->startedAt && a.completedAt == b->completedAt;
  });
}

}  // namespace

void TimelineLaneLayout::build(const TimelineData& data, TimelineGrouping grouping) {
  ++buildCount_;
  placed_.clear();
  if (packedGrouping_ != grouping) {
    lanes_.clear();
    packed_.clear();
    packedGrouping_ = grouping;
  }
  QHash<QString, std::size_t> before;
  for (std::size_t i = 0; i < lanes_.size(); ++i) before.insert(lanes_[i].key.text(), i);
  std::vector<TimelineLane> lanes;
  std::vector<PackedLane> packed;
  for (LaneTasks& next : collectLanes(data, grouping)) {
    if (const auto old = before.constFind(next.key.text()); old != before.cend()) {
      PackedLane& kept = packed_[*old];
      if (sameTasks(kept.tasks, next.todos)) {
        lanes.push_back(std::move(lanes_[*old]));
        packed.push_back(std::move(kept));
        continue;
      }
      // Only what a bar shows changed (a title, a status): the rows and their times stay, with the new tasks.
      if (samePlaces(kept.tasks, next.todos)) {
        QHash<std::int64_t, const Todo*> byId;
        byId.reserve(qsizetype(next.todos.size()));
        for (std::size_t i = 0; i < next.todos.size(); ++i) {
          byId.insert(next.todos[i]->id, next.todos[i]);
          kept.tasks[i] = *next.todos[i];
        }
        TimelineLane& lane = lanes_[*old];
        for (std::vector<Todo>& row : lane.rows)
          for (Todo& todo : row) todo = *byId.value(todo.id);
        lane.key = std::move(next.key);
        lanes.push_back(std::move(lane));
        packed.push_back(std::move(kept));
        continue;
      }
    }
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
        latest = std::max(latest, times.ends.back());
        times.endsSoFar.push_back(latest);
      }
      entry.rows.push_back(std::move(times));
    }
    lanes.push_back(std::move(lane));
    packed.push_back(std::move(entry));
  }
  lanes_ = std::move(lanes);
  packed_ = std::move(packed);
  // Each project's last status (statuses arrive by ascending id) marks its tasks as done.
  std::map<std::optional<std::int64_t>, std::int64_t> lastOfProject;
  for (const TodoStatusData& status : data.statuses) lastOfProject[status.projectId] = status.id;
  doneStatusIds_.clear();
  for (const auto& [project, id] : lastOfProject) doneStatusIds_.insert(id);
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
    y += kHeaderHeight;
    if (!entry.collapsed) y += double(lane.rows.size()) * kRowHeight + 2 * kBandPadding;
    placed_.push_back(std::move(entry));
  }
  height_ = y;
}

void TimelineLaneLayout::toggle(const QString& key) {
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
    if (lane.y > bottom) break;
    if (lane.y + kHeaderHeight >= top)
      view.headers.push_back({.key = lane.key,
                              .title = lane.title,
                              .color = lane.color,
                              .count = lane.count,
                              .collapsed = collapsed,
                              .y = lane.y});
    if (collapsed) continue;
    const double bandTop = lane.y + kHeaderHeight + kBandPadding;
    const auto first = std::size_t(std::clamp((top - bandTop) / kRowHeight, 0.0, double(rows.size())));
    const auto last = std::size_t(std::clamp((bottom - bandTop) / kRowHeight + 1, 0.0, double(rows.size())));
    for (std::size_t r = first; r < last; ++r) {
      const RowTimes& row = times[r];
      const auto begin =
          std::upper_bound(row.endsSoFar.begin(), row.endsSoFar.end(), spanStartMs) - row.endsSoFar.begin();
      const auto end = std::lower_bound(row.starts.begin(), row.starts.end(), spanEndMs) - row.starts.begin();
      for (auto i = std::size_t(begin); i < std::size_t(end); ++i)
        view.tasks.push_back({.laneKey = lane.key,
                              .todo = &rows[r][i],
                              .y = bandTop + double(r) * kRowHeight,
                              .startMs = row.starts[i],
                              .endMs = row.ends[i]});
    }
  }
  return view;
}

}  // namespace vellora
