#pragma once

#include <QDateTime>
#include <QHash>
#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/database/rows/Todo.h"
#include "features/timeline/presentation/TimelineLanes.h"

namespace vellora {

// A finished drag's reschedule: the task as it was dragged, where the drag started from and where it ended.
struct TimelineMove {
  Todo task;
  QDateTime fromStart;
  QDateTime fromEnd;
  QDateTime start;
  QDateTime end;
  friend bool operator==(const TimelineMove&, const TimelineMove&) = default;
};

// The drag on a bar and the times bars show because of drags: while a drag runs its bar shows the snapped
// times; once it ends in a move, the bar keeps them (a preview) until a delivery changes the task or drops it.
class TimelineDrag {
 public:
  // Whether a drag runs, and whether it drags the task `taskId`.
  [[nodiscard]] bool running() const { return drag_.has_value(); }
  [[nodiscard]] bool drags(std::int64_t taskId) const { return drag_ && drag_->task.id == taskId; }
  // Whether the running drag has moved its bar (its bar then shows the dates instead of the title).
  [[nodiscard]] bool moved() const { return drag_ && drag_->preview.has_value(); }
  // Whether `taskId` is drawn at other than its stored times (it is dragged or has a preview).
  [[nodiscard]] bool changes(std::int64_t taskId) const { return drags(taskId) || previews_.contains(taskId); }
  // The times `todo` is drawn at: the running drag's, else its preview's, else its stored ones.
  [[nodiscard]] std::pair<QDateTime, QDateTime> shownTimes(const Todo& todo) const;

  // A drag of `task` started `x` px into its bar of `width` px, with a finger (`touch`) or a mouse. It goes on
  // from the shown times, so a drag before the last one's write was read back continues from where that left
  // the bar. False (and nothing starts) when `x` or `width` is not finite.
  bool begin(const Todo& task, double x, double width, bool touch);
  // The pointer is `dx` px right of where it started: the preview snaps to the step of `pixelsPerDay`. False
  // without a drag or for a `dx` that is not finite.
  bool update(double dx, double pixelsPerDay);
  // Ends the drag: its move when the snapped times differ from where it started (the bar keeps them as a
  // preview), else none.
  std::optional<TimelineMove> end();
  // Gives the drag up; false when none ran.
  bool cancel();
  // A keyboard move: the whole of `task` moves by `delta` from the times it shows, as a drag that ended there
  // would (the bar keeps them as a preview). None while a drag runs or for no delta.
  std::optional<TimelineMove> nudge(const Todo& task, std::chrono::milliseconds delta);

  // A delivery: a preview ends when its task changed (its write read back, or another change) or left the
  // window, unless it is being dragged.
  void deliver(const std::vector<Todo>& todos);
  // The write of a move failed: its bar goes back to the stored times, unless a newer drag has moved it since.
  void dropPreview(std::int64_t taskId, const QDateTime& start, const QDateTime& end);
  // The bars are built anew (another grouping): what they showed of earlier drags goes with them.
  void forgetPreviews() { previews_.clear(); }

 private:
  struct Preview {
    QDateTime start;
    QDateTime end;
    // The task as it was when the preview was made: a delivery that changes it ends the preview.
    Todo task;
  };
  struct Drag {
    Todo task;
    DragEdge edge = DragEdge::whole;
    // Where the drag started from: the stored times, or a preview still being written.
    QDateTime baseStart;
    QDateTime baseEnd;
    std::optional<std::pair<QDateTime, QDateTime>> preview = {};
  };

  QHash<std::int64_t, Preview> previews_;
  std::optional<Drag> drag_;
};

}  // namespace vellora
