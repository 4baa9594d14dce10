#include "features/timeline/presentation/TimelineBarRows.h"

#include <QSet>
#include <algorithm>
#include <tuple>

#include "core/theme/ColorMath.h"
#include "features/timeline/presentation/TimelineDrag.h"
#include "features/timeline/presentation/TimelineScale.h"

namespace vellora {

namespace {

QVariant ms(double value) { return QVariant(value); }

// Where a delegate stands among the others: its lane's place in the lane list, its task's stored start.
struct Place {
  int lane = 0;
  qint64 startMs = 0;
};

// The delegates lane by lane, each lane's in the order of their stored start (then their id): the order does not
// change when a delivery packs a lane's rows anew, nor while a bar is dragged, so no delegate is rebuilt for a bar
// that only changed its row or its shown times, and Tab walks a lane's bars from the earliest on.
std::vector<TimelineBarRow> inTimeOrder(std::vector<TimelineBarRow> bars, const std::vector<Place>& places) {
  std::vector<std::size_t> order(bars.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  const auto earlier = [&](std::size_t a, std::size_t b) {
    return std::tie(places[a].lane, places[a].startMs, bars[a].taskId) <
           std::tie(places[b].lane, places[b].startMs, bars[b].taskId);
  };
  if (std::is_sorted(order.begin(), order.end(), earlier)) return bars;
  std::sort(order.begin(), order.end(), earlier);
  std::vector<TimelineBarRow> sorted;
  sorted.reserve(bars.size());
  for (const std::size_t i : order) sorted.push_back(std::move(bars[i]));
  return sorted;
}

}  // namespace

TimelineBarRows::TimelineBarRows()
    : delegates_({{"key", [](const TimelineBarRow& r) { return QVariant(r.key); }},
                  {"taskId", [](const TimelineBarRow& r) { return QVariant(qint64(r.taskId)); }},
                  {"text", [](const TimelineBarRow& r) { return QVariant(r.text); }},
                  {"rowY", [](const TimelineBarRow& r) { return QVariant(r.y); }},
                  {"startMs", [](const TimelineBarRow& r) { return ms(r.startMs); }},
                  {"endMs", [](const TimelineBarRow& r) { return ms(r.endMs); }},
                  {"barColor", [](const TimelineBarRow& r) { return QVariant(r.color); }},
                  {"urgent", [](const TimelineBarRow& r) { return QVariant(r.urgent); }},
                  {"done", [](const TimelineBarRow& r) { return QVariant(r.done); }},
                  {"dragging", [](const TimelineBarRow& r) { return QVariant(r.dragging); }}}) {}

void TimelineBarRows::setColors(const std::vector<TodoStatusData>& statuses, const QColor& fallback) {
  statusColors_.clear();
  for (const TodoStatusData& status : statuses) statusColors_.insert(status.id, argb(QRgb(status.color)));
  fallback_ = fallback;
}

QColor TimelineBarRows::colorOf(const Todo& todo) const {
  if (todo.statusId)
    if (const auto found = statusColors_.constFind(*todo.statusId); found != statusColors_.cend()) return *found;
  return fallback_;
}

void TimelineBarRows::refresh(const std::vector<TimelineLaneLayout::PlacedTask>& tasks,
                              const TimelineLaneLayout& layout, const TimelineDrag& drag, const TimelineBarView& view,
                              const DatesText& dates, bool step) {
  // Many bars in view: those too narrow for a label go to the bar layer.
  const bool crowded = tasks.size() > std::size_t(kDelegateBudget);
  const double pixelsPerMs = view.pixelsPerDay / double(TimelineScale::kDayMs);
  std::vector<TimelineBarRow> bars;
  std::vector<Place> places;
  int lane = -1;
  const QString* laneKey = nullptr;
  // The delegates shown so far, so that a step makes and removes a bounded number of them.
  QSet<std::int64_t> shown;
  shown.reserve(qsizetype(delegates_.rows().size()));
  for (const TimelineBarRow& row : delegates_.rows()) shown.insert(row.taskId);
  int made = 0;
  int removed = 0;
  settling_ = false;
  std::vector<TimelineThinBar> thin;
  if (crowded)
    thin.reserve(tasks.size());
  else
    bars.reserve(tasks.size());
  for (const TimelineLaneLayout::PlacedTask& placed : tasks) {
    if (placed.laneKey != laneKey) {
      ++lane;
      laneKey = placed.laneKey;
    }
    const Todo& todo = *placed.todo;
    qint64 startMs = placed.startMs;
    qint64 endMs = placed.endMs;
    const bool dragged = drag.drags(todo.id);
    if (drag.changes(todo.id)) {
      const auto [start, finish] = drag.shownTimes(todo);
      startMs = start.toMSecsSinceEpoch();
      endMs = finish.toMSecsSinceEpoch();
    }
    // The drawn times decide (a preview may have moved the bar into or out of view).
    if (!(startMs < view.endMs && endMs > view.startMs) && !dragged) continue;
    bool thinBar = crowded && !dragged && double(endMs - startMs) * pixelsPerMs < kLabelWidth;
    // Past the step's share the bar stays as it was drawn (a delegate, or a thin bar for one that had none), and
    // the next refreshes bring the rest.
    if (step && !dragged && thinBar == shown.contains(todo.id)) {
      int& churn = thinBar ? removed : made;
      if (churn < kDelegateChurn) {
        ++churn;
      } else {
        thinBar = !thinBar;
        settling_ = true;
      }
    }
    if (thinBar) {
      thin.push_back({.taskId = todo.id,
                      .y = placed.y,
                      .startMs = double(startMs),
                      .endMs = double(endMs),
                      .color = colorOf(todo).rgb(),
                      .urgent = todo.isUrgent,
                      .done = layout.isDone(todo)});
      continue;
    }
    QString text = todo.title;
    if (dragged && drag.moved()) {
      const auto [start, finish] = drag.shownTimes(todo);
      text = dates(start, finish);
    }
    bars.push_back({.key = *placed.laneKey + u'/' + QString::number(todo.id),
                    .taskId = todo.id,
                    .text = std::move(text),
                    .y = placed.y,
                    .startMs = double(startMs),
                    .endMs = double(endMs),
                    .color = colorOf(todo),
                    .urgent = todo.isUrgent,
                    .done = layout.isDone(todo),
                    .dragging = dragged});
    places.push_back({.lane = lane, .startMs = placed.startMs});
  }
  delegates_.setRows(inTimeOrder(std::move(bars), places));
  thin_.show(std::move(thin),
             {.startMs = double(view.startMs), .pixelsPerDay = view.pixelsPerDay, .scrollY = view.scrollY});
}

void TimelineBarRows::patch(const std::vector<const Todo*>& tasks, const TimelineLaneLayout& layout) {
  std::vector<TimelineThinBars::Style> styles;
  styles.reserve(tasks.size());
  for (const Todo* todo : tasks) {
    const QColor color = colorOf(*todo);
    const bool done = layout.isDone(*todo);
    styles.push_back({.taskId = todo->id, .color = color.rgb(), .urgent = todo->isUrgent, .done = done});
    for (const TimelineBarRow& row : delegates_.rows()) {
      if (row.taskId != todo->id) continue;
      TimelineBarRow next = row;
      next.text = todo->title;
      next.color = color;
      next.urgent = todo->isUrgent;
      next.done = done;
      delegates_.replace(next);
    }
  }
  thin_.restyle(styles);
}

}  // namespace vellora
