#pragma once

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/ui/KeyedRowsModel.h"
#include "features/timeline/presentation/TimelineLaneLayout.h"
#include "features/timeline/presentation/TimelineThinBars.h"

namespace vellora {

class TimelineDrag;

// A bar as drawn by a delegate of its own: one task in one lane, shown only while it overlaps the visible span
// and its row the viewport.
struct TimelineBarRow {
  QString key;  // lane key and task id
  std::int64_t taskId = 0;
  QString text;        // the title, or the dragged dates while a drag runs
  double y = 0;        // top within the lane list
  double startMs = 0;  // the shown times (a preview while dragged or written)
  double endMs = 0;
  QColor color;
  bool urgent = false;
  bool done = false;
  bool dragging = false;
  friend bool operator==(const TimelineBarRow&, const TimelineBarRow&) = default;
};

// Where the bars are drawn: the visible span and its scale, and the band of the lane list that is drawn (the
// viewport with its overscan) with the list's scroll.
struct TimelineBarView {
  qint64 startMs = 0;
  qint64 endMs = 0;
  double pixelsPerDay = 0;
  double top = 0;
  double bottom = 0;
  double scrollY = 0;
};

// The bars of the placed lanes that are in view, at the times the drag shows: a delegate row each while few are
// in view; while more than kDelegateBudget are, those narrower than kLabelWidth (and not dragged) are thin bars
// for the bar layer instead. A step changes a bounded number of delegates (kDelegateChurn), so that no zoom step
// stalls. Delegates stand lane by lane in the order of their start, which a repack of the rows leaves as it
// was. A delivery that changed only what some bars show (a title, a status) patches those bars without
// collecting the rest again.
class TimelineBarRows {
 public:
  // Bars in view up to which every bar has a delegate, and the drawn width (px) from which a bar keeps one.
  static constexpr int kDelegateBudget = 120;
  static constexpr double kLabelWidth = 40;
  // Delegates one step makes at most, and at most removes of bars still in view: a zoom across the budget would
  // otherwise build or tear down hundreds of delegates in one frame. The bars past that share stay as
  // they were drawn (a thin bar is drawn as a delegate's body is, without its label) until the next refreshes.
  static constexpr int kDelegateChurn = 40;
  // The text of a dragged bar: its shown start and end.
  using DatesText = std::function<QString(const QDateTime&, const QDateTime&)>;

  TimelineBarRows();

  [[nodiscard]] KeyedRowsModelBase* delegates() { return &delegates_; }
  [[nodiscard]] const std::vector<TimelineBarRow>& delegateRows() const { return delegates_.rows(); }
  [[nodiscard]] TimelineThinBars* thin() { return &thin_; }
  [[nodiscard]] const TimelineThinBars& thin() const { return thin_; }

  // The bar colours: each status's, and `fallback` for a task without a known status.
  void setColors(const std::vector<TodoStatusData>& statuses, const QColor& fallback);
  [[nodiscard]] QColor colorOf(const Todo& todo) const;

  // Draws the bars of `tasks` (those of `layout` in the band and span of `view`) at the times `drag` shows. A
  // `step` (a pan, a zoom, a scroll) changes at most kDelegateChurn delegates either way.
  void refresh(const std::vector<TimelineLaneLayout::PlacedTask>& tasks, const TimelineLaneLayout& layout,
               const TimelineDrag& drag, const TimelineBarView& view, const DatesText& dates, bool step = false);
  // Brings the drawn bars of `tasks` up to them: tasks that changed only in what their bars show, none of them
  // drawn at a drag's times.
  void patch(const std::vector<const Todo*>& tasks, const TimelineLaneLayout& layout);
  // The last refresh left bars as they were drawn (past kDelegateChurn): refresh again at the next frame.
  [[nodiscard]] bool settling() const { return settling_; }

 private:
  KeyedRowsModel<TimelineBarRow, &TimelineBarRow::key> delegates_;
  TimelineThinBars thin_;
  QHash<std::int64_t, QColor> statusColors_;
  QColor fallback_;
  bool settling_ = false;
};

}  // namespace vellora
