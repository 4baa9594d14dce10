/*
 * Keeps one running drag and, per task id, the times left by finished moves. begin fixes the base
 * times, update derives a snapped preview from them, and end or nudge stores the result in
 * previews_ and returns the move for the caller. shownTimes reads the same state, so a new drag
 * continues from what the bar shows; deliver and dropPreview remove entries again.
 */
#include "features/timeline/presentation/TimelineDrag.h"

#include <algorithm>
#include <cmath>

#include "features/timeline/presentation/TimelineScale.h"

namespace vellora {

std::pair<QDateTime, QDateTime> TimelineDrag::shownTimes(const Todo& todo) const {
  if (drag_ && drag_->task.id == todo.id) {
    if (drag_->preview) return *drag_->preview;
    return {drag_->baseStart, drag_->baseEnd};
  }
  if (const auto found = previews_.constFind(todo.id); found != previews_.cend()) return {found->start, found->end};
  return {todo.startedAt, todo.completedAt};
}

bool TimelineDrag::begin(const Todo& task, double x, double width, bool touch) {
  if (!std::isfinite(x) || !std::isfinite(width)) return false;
  const auto [start, end] = shownTimes(task);
  drag_ = Drag{.task = task, .edge = TimelineScale::grabEdge(x, width, touch), .baseStart = start, .baseEnd = end};
  return true;
}

bool TimelineDrag::update(double dx, double pixelsPerDay) {
  if (!drag_ || !std::isfinite(dx)) return false;
  // dx is the whole distance since the press and is applied to the base times, not to the last
  // preview, so rounding does not add up over many pointer moves.
  const std::chrono::milliseconds delta = snapDelta(TimelineScale::dragStep(pixelsPerDay), dx, pixelsPerDay);
  drag_->preview = applyDrag(drag_->baseStart, drag_->baseEnd, delta, drag_->edge);
  return true;
}

std::optional<TimelineMove> TimelineDrag::end() {
  if (!drag_) return std::nullopt;
  // Clears drag_ before the comparison, so the drag is over even when no move results; a preview
  // from an earlier move then shows again.
  const Drag drag = *std::exchange(drag_, std::nullopt);
  if (!drag.preview || (drag.preview->first == drag.baseStart && drag.preview->second == drag.baseEnd))
    return std::nullopt;
  previews_.insert(drag.task.id, {drag.preview->first, drag.preview->second, drag.task});
  return TimelineMove{.task = drag.task,
                      .fromStart = drag.baseStart,
                      .fromEnd = drag.baseEnd,
                      .start = drag.preview->first,
                      .end = drag.preview->second};
}

bool TimelineDrag::cancel() {
  if (!drag_) return false;
  drag_.reset();
  return true;
}

std::optional<TimelineMove> TimelineDrag::nudge(const Todo& task, std::chrono::milliseconds delta) {
  if (drag_ || delta.count() == 0) return std::nullopt;
  const auto [fromStart, fromEnd] = shownTimes(task);
  const auto [start, end] = applyDrag(fromStart, fromEnd, delta, DragEdge::whole);
  previews_.insert(task.id, {start, end, task});
  return TimelineMove{.task = task, .fromStart = fromStart, .fromEnd = fromEnd, .start = start, .end = end};
}

void TimelineDrag::deliver(const std::vector<Todo>& todos) {
  for (auto it = previews_.begin(); it != previews_.end();) {
    const auto found = std::find_if(todos.begin(), todos.end(), [&](const Todo& todo) { return todo.id == it.key(); });
    // The stored snapshot is compared as a whole, so a changed title ends the preview just as
    // changed times do.
    if (!drags(it.key()) && (found == todos.end() || !(*found == it->task)))
      it = previews_.erase(it);
    else
      ++it;
  }
}

// Both times must match: if a move to 10:00 fails after a newer one to 11:00, the 11:00 preview
// stays.
void TimelineDrag::dropPreview(std::int64_t taskId, const QDateTime& start, const QDateTime& end) {
  if (const auto found = previews_.constFind(taskId);
      found != previews_.cend() && found->start == start && found->end == end)
    previews_.remove(taskId);
}

}  // namespace vellora
