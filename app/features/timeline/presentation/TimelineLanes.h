#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/database/rows/Todo.h"
#include "features/timeline/data/TimelineData.h"

namespace vellora {

// How the timeline groups its tasks into lanes, in the order the grouping chips show.
enum class TimelineGrouping { goals, statuses, priority, projects, none };

// The stored name of a grouping ("goals", "statuses", "priority", "projects", "none"), and back; none for a name
// that is no grouping.
[[nodiscard]] QString timelineGroupingName(TimelineGrouping grouping);
[[nodiscard]] std::optional<TimelineGrouping> timelineGroupingNamed(const QString& name);

// Which lane a task is in: a kind ("goal", "status", "urgent", "priority", "project", "all") and, for most
// kinds, an id (a goal, status or project id, or a priority index); no id means "without one".
struct LaneKey {
  QString kind;
  std::optional<std::int64_t> id;

  // "goal:7", "goal:-" : a text that tells keys apart, for list models keyed by text.
  [[nodiscard]] QString text() const;

  friend bool operator==(const LaneKey&, const LaneKey&) = default;
};

[[nodiscard]] inline size_t qHash(const LaneKey& key, size_t seed = 0) {
  return qHashMulti(seed, key.kind, key.id.has_value(), key.id.value_or(0));
}

// One lane: its key and its tasks packed into rows of bars that do not overlap, each row in ascending start.
struct TimelineLane {
  LaneKey key;
  std::vector<std::vector<Todo>> rows;

  // The lane's tasks over all rows.
  [[nodiscard]] int count() const;

  friend bool operator==(const TimelineLane&, const TimelineLane&) = default;
};

// The lanes of `data` under `grouping`, top lane first. Empty lanes are dropped, except the one lane of `none`.
// A task whose goals all lack a lane (goals of another project) is shown in the no-goal lane rather than lost.
[[nodiscard]] std::vector<TimelineLane> buildLanes(const TimelineData& data, TimelineGrouping grouping);

// A lane before its rows are packed: its key and its tasks in the order of `data.todos`, pointing into `data`.
struct LaneTasks {
  LaneKey key;
  std::vector<const Todo*> todos;
};
// The lanes buildLanes forms, unpacked: what a lane's rows depend on, so that a caller can pack again only the
// lanes whose tasks changed.
[[nodiscard]] std::vector<LaneTasks> collectLanes(const TimelineData& data, TimelineGrouping grouping);

// `todos` packed first-fit by ascending start (equal starts by id) into rows; a task fits a row whose last task
// ends no later than it starts, so bars that only touch share a row.
[[nodiscard]] std::vector<std::vector<Todo>> packRows(const std::vector<Todo>& todos);
[[nodiscard]] std::vector<std::vector<Todo>> packRows(const std::vector<const Todo*>& todos);

// A horizontal drag of `dx` logical pixels at `pixelsPerDay`, as a whole number of `step`s (halves away from
// zero). Zero when the scale has no width or any input is not finite.
[[nodiscard]] std::chrono::milliseconds snapDelta(std::chrono::milliseconds step, double dx, double pixelsPerDay);

// Which part of a task a drag moves: all of it, its start or its end.
enum class DragEdge { whole, start, end };

// The (start, end) `todo` gets when `edge` moves by `delta`. A resize never makes the task shorter than 15
// minutes and never moves the other end.
[[nodiscard]] std::pair<QDateTime, QDateTime> applyDrag(const Todo& todo, std::chrono::milliseconds delta,
                                                        DragEdge edge);
// The same from explicit times (a drag that starts from a preview rather than the stored times).
[[nodiscard]] std::pair<QDateTime, QDateTime> applyDrag(const QDateTime& start, const QDateTime& end,
                                                        std::chrono::milliseconds delta, DragEdge edge);

}  // namespace vellora
