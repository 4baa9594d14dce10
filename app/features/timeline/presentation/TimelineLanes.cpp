/*
 * Sorts tasks into lanes, packs a lane's tasks into rows of bars, and works out the times a drag
 * gives a task. collectLanes passes a LaneCollector to the function for the grouping, which opens
 * the known lanes in display order before it appends task pointers; take then drops the empty
 * lanes. Those pointers lead into the caller's data, which has to outlive them, until packRows
 * copies the tasks. snapDelta and applyDrag are independent of this: the first turns pixels into a
 * time shift, the second applies one.
 */
#include "features/timeline/presentation/TimelineLanes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>

namespace vellora {

namespace {

using namespace std::chrono_literals;

constexpr auto kShortestTask = 15min;

// Lanes in the order their keys were first inserted.
class LaneCollector {
 public:
  // The reference holds only until another lane is added, since lanes_ may then move its elements.
  // An index from indexOf stays good until take.
  std::vector<const Todo*>& lane(const LaneKey& key) { return at(indexOf(key)); }
  // The lane's place in the order, the lane made first when it is new: a loop over thousands of tasks keeps the
  // places of the lanes it fills rather than forming and hashing a key for each task.
  int indexOf(const LaneKey& key) {
    if (const auto found = index_.constFind(key); found != index_.cend()) return *found;
    // The size before the push is the place the new lane is about to get.
    index_.insert(key, int(lanes_.size()));
    lanes_.push_back({key, {}});
    return int(lanes_.size()) - 1;
  }
  std::vector<const Todo*>& at(int index) { return lanes_[std::size_t(index)].todos; }
  [[nodiscard]] bool has(const LaneKey& key) const { return index_.contains(key); }

  std::vector<LaneTasks> take(bool keepEmpty) {
    // Erasing shifts the places that index_ holds, and the return empties lanes_, so this has to
    // be the last call on a collector.
    if (!keepEmpty) std::erase_if(lanes_, [](const LaneTasks& lane) { return lane.todos.empty(); });
    return std::move(lanes_);
  }

 private:
  std::vector<LaneTasks> lanes_;
  QHash<LaneKey, int> index_;
};

LaneKey key(const char* kind, std::optional<std::int64_t> id = std::nullopt) { return {QString::fromLatin1(kind), id}; }

void byGoal(const TimelineData& data, LaneCollector& lanes) {
  QHash<std::int64_t, int> goalLanes;
  // Opening every goal's lane before looking at a task fixes the order to that of data.goals;
  // lanes that stay empty are dropped by take.
  for (const Goal& goal : data.goals) goalLanes.insert(goal.id, lanes.indexOf(key("goal", goal.id)));
  std::vector<const Todo*> withoutGoal;
  for (const Todo& todo : data.todos) {
    const auto goals = data.goalsOfTodo.find(todo.id);
    bool placed = false;
    if (goals != data.goalsOfTodo.end()) {
      // A task is added to the lane of each of its goals, so one with goals 3 and 5 shows up, and
      // is counted, in both.
      for (const std::int64_t goal : goals->second) {
        const auto lane = goalLanes.constFind(goal);
        if (lane == goalLanes.cend()) continue;
        lanes.at(*lane).push_back(&todo);
        placed = true;
      }
    }
    if (!placed) withoutGoal.push_back(&todo);
  }
  // After every goal lane, whichever task first needs it.
  if (!withoutGoal.empty()) lanes.lane(key("goal")) = std::move(withoutGoal);
}

void byStatus(const TimelineData& data, LaneCollector& lanes) {
  QHash<std::int64_t, int> statusLanes;
  for (const TodoStatusData& status : data.statuses)
    statusLanes.insert(status.id, lanes.indexOf(key("status", status.id)));
  std::optional<int> unknown;
  for (const Todo& todo : data.todos) {
    // A status id that has no lane ends at cend just like a missing one, so both kinds of task
    // share the single status lane without an id. That lane is made when first needed and
    // therefore comes after the known ones.
    const auto lane = todo.statusId ? statusLanes.constFind(*todo.statusId) : statusLanes.cend();
    if (lane != statusLanes.cend()) {
      lanes.at(*lane).push_back(&todo);
      continue;
    }
    if (!unknown) unknown = lanes.indexOf(key("status"));
    lanes.at(*unknown).push_back(&todo);
  }
}

void byPriority(const TimelineData& data, LaneCollector& lanes) {
  const int urgent = lanes.indexOf(key("urgent"));
  std::map<TodoPriority, int> priorityLanes;
  for (const TodoPriority priority : {TodoPriority::high, TodoPriority::medium, TodoPriority::low})
    priorityLanes[priority] = lanes.indexOf(key("priority", static_cast<std::int64_t>(priority)));
  for (const Todo& todo : data.todos) {
    // Urgency outranks priority: an urgent task of low priority goes into the urgent lane and not
    // into the low one as well.
    if (todo.isUrgent) {
      lanes.at(urgent).push_back(&todo);
      continue;
    }
    // A priority outside the three listed gets its own lane below them, made when the first such
    // task is met.
    const auto lane = priorityLanes.find(todo.priority);
    lanes
        .at(lane != priorityLanes.end() ? lane->second
                                        : lanes.indexOf(key("priority", static_cast<std::int64_t>(todo.priority))))
        .push_back(&todo);
  }
}

void byProject(const TimelineData& data, LaneCollector& lanes) {
  // Called only to open the lanes in the order of data.projects. A task whose project is not
  // listed there opens a further lane after them.
  for (const Project& project : data.projects) lanes.lane(key("project", project.id));
  for (const Todo& todo : data.todos) lanes.lane(key("project", todo.projectId)).push_back(&todo);
}

}  // namespace

QString timelineGroupingName(TimelineGrouping grouping) {
  switch (grouping) {
    case TimelineGrouping::goals:
      return QStringLiteral("goals");
    case TimelineGrouping::statuses:
      return QStringLiteral("statuses");
    case TimelineGrouping::priority:
      return QStringLiteral("priority");
    case TimelineGrouping::projects:
      return QStringLiteral("projects");
    case TimelineGrouping::none:
      return QStringLiteral("none");
  }
  return {};
}

std::optional<TimelineGrouping> timelineGroupingNamed(const QString& name) {
  // Comparing against timelineGroupingName keeps the two directions in agreement. A new grouping
  // has to be added to this list too, or its name is not recognised.
  for (const TimelineGrouping grouping :
       {TimelineGrouping::goals, TimelineGrouping::statuses, TimelineGrouping::priority, TimelineGrouping::projects,
        TimelineGrouping::none})
    if (timelineGroupingName(grouping) == name) return grouping;
  return std::nullopt;
}

// The dash cannot be mistaken for an id: even -1 gives "goal:-1", not "goal:-".
QString LaneKey::text() const { return kind + u':' + (id ? QString::number(*id) : QStringLiteral("-")); }

int TimelineLane::count() const {
  return std::accumulate(rows.begin(), rows.end(), 0,
                         [](int sum, const std::vector<Todo>& row) { return sum + int(row.size()); });
}

std::vector<TimelineLane> buildLanes(const TimelineData& data, TimelineGrouping grouping) {
  std::vector<TimelineLane> lanes;
  for (LaneTasks& lane : collectLanes(data, grouping)) lanes.push_back({std::move(lane.key), packRows(lane.todos)});
  return lanes;
}

std::vector<LaneTasks> collectLanes(const TimelineData& data, TimelineGrouping grouping) {
  LaneCollector lanes;
  switch (grouping) {
    case TimelineGrouping::goals:
      byGoal(data, lanes);
      break;
    case TimelineGrouping::statuses:
      byStatus(data, lanes);
      break;
    case TimelineGrouping::priority:
      byPriority(data, lanes);
      break;
    case TimelineGrouping::projects:
      byProject(data, lanes);
      break;
    case TimelineGrouping::none: {
      std::vector<const Todo*>& all = lanes.lane(key("all"));
      all.reserve(data.todos.size());
      for (const Todo& todo : data.todos) all.push_back(&todo);
      break;
    }
  }
  // Under `none` the single lane is kept even when it holds no tasks.
  return lanes.take(grouping == TimelineGrouping::none);
}

std::vector<std::vector<Todo>> packRows(const std::vector<Todo>& todos) {
  std::vector<const Todo*> pointers;
  pointers.reserve(todos.size());
  for (const Todo& todo : todos) pointers.push_back(&todo);
  return packRows(pointers);
}

std::vector<std::vector<Todo>> packRows(const std::vector<const Todo*>& todos) {
  // Sorting indexes by cached start times keeps the sort off the tasks' strings and off QDateTime's slow compare.
  std::vector<std::pair<qint64, std::size_t>> order;
  order.reserve(todos.size());
  for (std::size_t i = 0; i < todos.size(); ++i) order.emplace_back(todos[i]->startedAt.toMSecsSinceEpoch(), i);
  // Breaking ties by id makes the rows independent of the input order, which std::sort alone does
  // not promise for equal starts.
  std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : todos[a.second]->id < todos[b.second]->id;
  });
  std::vector<std::vector<Todo>> rows;
  std::vector<qint64> rowEnds;
  // Tasks of 9–11, 10–12 and 11–13 give two rows. The first two overlap and open a row each, with
  // rowEnds 11 and 12; the third starts at 11, fits the first row and raises its end to 13. The
  // ascending starts are what make it enough to check each row's last end.
  for (const auto& [start, i] : order) {
    // First fit: the first row whose last task ends by this start.
    const auto fits = std::find_if(rowEnds.begin(), rowEnds.end(), [start](qint64 end) { return end <= start; });
    const qint64 end = todos[i]->completedAt.toMSecsSinceEpoch();
    if (fits == rowEnds.end()) {
      rows.push_back({*todos[i]});
      rowEnds.push_back(end);
    } else {
      const auto row = std::size_t(fits - rowEnds.begin());
      rows[row].push_back(*todos[i]);
      *fits = end;
    }
  }
  return rows;
}

std::chrono::milliseconds snapDelta(std::chrono::milliseconds step, double dx, double pixelsPerDay) {
  if (step.count() <= 0 || !std::isfinite(dx) || !std::isfinite(pixelsPerDay) || pixelsPerDay <= 0) return {};
  // At 96 pixels per day and a step of 15 minutes, one pixel is one step: a dx of 10 gives 150
  // minutes, 1.4 gives 15, and -1.5 rounds to -2 steps, or -30 minutes.
  const double steps = dx / pixelsPerDay * 86'400'000.0 / double(step.count());
  // std::round rounds halves away from zero.
  return step * static_cast<std::int64_t>(std::round(steps));
}

std::pair<QDateTime, QDateTime> applyDrag(const QDateTime& start, const QDateTime& end, std::chrono::milliseconds delta,
                                          DragEdge edge) {
  const qint64 d = delta.count();
  const qint64 shortest = std::chrono::milliseconds(kShortestTask).count();
  switch (edge) {
    // Both ends shift by the same amount, so the length is kept and the 15-minute minimum is not
    // applied.
    case DragEdge::whole:
      return {start.addMSecs(d), end.addMSecs(d)};
    // Moving the end of 10:00–11:00 back by 55 minutes would leave 5, so the end stops at 10:15. A
    // task already shorter than the minimum is stretched to it even by a delta of zero.
    case DragEdge::end: {
      const QDateTime moved = end.addMSecs(d);
      if (start.msecsTo(moved) >= shortest) return {start, moved};
      return {start, start.addMSecs(shortest)};
    }
    // The mirror case is measured back from the fixed end: moving the start of 10:00–11:00 on by
    // 50 minutes stops at 10:45.
    case DragEdge::start: {
      const QDateTime moved = start.addMSecs(d);
      if (moved.msecsTo(end) >= shortest) return {moved, end};
      return {end.addMSecs(-shortest), end};
    }
  }
  return {start, end};
}

std::pair<QDateTime, QDateTime> applyDrag(const Todo& todo, std::chrono::milliseconds delta, DragEdge edge) {
  return applyDrag(todo.startedAt, todo.completedAt, delta, edge);
}

}  // namespace vellora
