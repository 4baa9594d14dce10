#include "features/timeline/presentation/TimelineLaneLayout.h"

#include <algorithm>
#include <limits>
#include <map>

#include "features/timeline/presentation/TimelineLaneHeading.h"

namespace vellora {

void TimelineLaneLayout::build(const TimelineData& data, TimelineGrouping grouping) {
  placed_.clear();
  lanes_ = buildLanes(data, grouping);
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
  for (const TimelineLane& lane : lanes_) {
    const QString key = lane.key.text();
    PlacedLane entry{.key = key,
                     .title = TimelineLaneHeading::title(lane, data, texts),
                     .color = TimelineLaneHeading::dotColor(lane.key, data),
                     .count = lane.count(),
                     .y = y,
                     .collapsed = collapsed_.contains(key)};
    y += kHeaderHeight;
    if (!entry.collapsed) {
      for (const std::vector<Todo>& row : lane.rows) {
        RowIndex index{.todos = &row};
        index.starts.reserve(row.size());
        index.endsSoFar.reserve(row.size());
        qint64 latest = std::numeric_limits<qint64>::min();
        for (const Todo& todo : row) {
          index.starts.push_back(todo.startedAt.toMSecsSinceEpoch());
          latest = std::max(latest, todo.completedAt.toMSecsSinceEpoch());
          index.endsSoFar.push_back(latest);
        }
        entry.rows.push_back(std::move(index));
      }
      y += double(lane.rows.size()) * kRowHeight + 2 * kBandPadding;
    }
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
    const double laneBottom =
        lane.y + kHeaderHeight + (collapsed ? 0 : double(lane.rows.size()) * kRowHeight + 2 * kBandPadding);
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
    const auto first = std::size_t(std::clamp((top - bandTop) / kRowHeight, 0.0, double(lane.rows.size())));
    const auto last = std::size_t(std::clamp((bottom - bandTop) / kRowHeight + 1, 0.0, double(lane.rows.size())));
    for (std::size_t r = first; r < last; ++r) {
      const RowIndex& row = lane.rows[r];
      const auto begin =
          std::upper_bound(row.endsSoFar.begin(), row.endsSoFar.end(), spanStartMs) - row.endsSoFar.begin();
      const auto end = std::lower_bound(row.starts.begin(), row.starts.end(), spanEndMs) - row.starts.begin();
      for (auto i = begin; i < end; ++i)
        view.tasks.push_back(
            {.laneKey = lane.key, .todo = &(*row.todos)[std::size_t(i)], .y = bandTop + double(r) * kRowHeight});
    }
  }
  return view;
}

}  // namespace vellora
