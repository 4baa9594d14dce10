#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QDateTime>
#include <QSet>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/ui/KeyedRowsModel.h"
#include "core/ui/ScopedModel.h"
#include "features/timeline/data/TimelineRepository.h"
#include "features/timeline/presentation/TimelineAxis.h"
#include "features/timeline/presentation/TimelineBarRows.h"
#include "features/timeline/presentation/TimelineDrag.h"
#include "features/timeline/presentation/TimelineLaneLayout.h"
#include "features/timeline/presentation/TimelineLaneScroll.h"
#include "features/timeline/presentation/TimelineLanes.h"
#include "features/timeline/presentation/TimelineReadWindow.h"
#include "features/timeline/presentation/TimelineRescheduler.h"
#include "features/timeline/presentation/TimelineScale.h"
#include "features/timeline/presentation/TimelineSpan.h"

namespace vellora {

class ActiveProjectNotifier;
class AppLocalizations;
class LocaleStorage;
class TodoRepository;

// The timeline page: the active project's tasks of the visible span as bars in lanes under a time axis. It
// composes the span in view and its zoom (TimelineSpan), the lane list's scroll (TimelineLaneScroll), the read
// window of buckets it watches (TimelineReadWindow), the lanes placed when data arrives or the grouping changes
// (TimelineLaneLayout), the axis ticks (TimelineAxis), and the drag on a bar (TimelineDrag) that ends in a
// reschedule with an undo (TimelineRescheduler); it draws only the lane headers, rows and bars in view, the bars
// through TimelineBarRows (a delegate each, or thin bars that one layer draws when many are in view). The zoom and
// the grouping are kept in the preferences "timeline_zoom" and "timeline_grouping".
class TimelineScreenModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ELEMENT
  // Whether a project is active; without one the page shows nothing.
  Q_PROPERTY(bool hasProject READ hasProject NOTIFY projectChanged)
  Q_PROPERTY(Grouping grouping READ grouping NOTIFY groupingChanged)
  // The preset shown as selected, derived from the days.
  Q_PROPERTY(Zoom zoom READ zoom NOTIFY scaleChanged)
  // Days visible across the area's width, within 0.25 and 90.
  Q_PROPERTY(double days READ days NOTIFY scaleChanged)
  // The time at the left edge and at the right edge, as milliseconds since the epoch.
  Q_PROPERTY(double startMs READ startMs NOTIFY scaleChanged)
  Q_PROPERTY(double endMs READ endMs NOTIFY scaleChanged)
  Q_PROPERTY(double pixelsPerDay READ pixelsPerDay NOTIFY scaleChanged)
  // The current time, refreshed every minute, for the now line.
  Q_PROPERTY(double nowMs READ nowMs NOTIFY nowChanged)
  // The timeline area's width and the lane list's visible height, set by the page.
  Q_PROPERTY(double areaWidth READ areaWidth WRITE setAreaWidth NOTIFY scaleChanged)
  Q_PROPERTY(double viewportHeight READ viewportHeight WRITE setViewportHeight NOTIFY viewportChanged)
  // The mobile form: more room under the lanes for the shell's floating bar.
  Q_PROPERTY(bool mobile READ mobile WRITE setMobile NOTIFY viewportChanged)
  // The lane list's vertical scroll and full height (with the room under the last lane).
  Q_PROPERTY(double scrollY READ scrollY NOTIFY viewportChanged)
  Q_PROPERTY(double contentHeight READ contentHeight NOTIFY viewportChanged)
  // Data has arrived for the page; `empty` when it holds no task at all.
  Q_PROPERTY(bool loaded READ loaded NOTIFY dataChanged)
  Q_PROPERTY(bool empty READ empty NOTIFY dataChanged)
  Q_PROPERTY(bool dragging READ dragging NOTIFY dragChanged)
  Q_PROPERTY(vellora::KeyedRowsModelBase* headers READ headers CONSTANT)
  Q_PROPERTY(vellora::KeyedRowsModelBase* bars READ bars CONSTANT)
  // The bars the bar layer draws, with their span, scale and scroll.
  Q_PROPERTY(vellora::TimelineThinBars* thinBars READ thinBars CONSTANT)
  Q_PROPERTY(vellora::KeyedRowsModelBase* ticks READ ticks CONSTANT)
  // The snack bar after a reschedule ("Dates changed" with "Undo") or a failed one (an error, no action).
  Q_PROPERTY(bool snackVisible READ snackVisible NOTIFY snackChanged)
  Q_PROPERTY(QString snackText READ snackText NOTIFY snackChanged)
  Q_PROPERTY(bool snackCanUndo READ snackCanUndo NOTIFY snackChanged)
  // The bar colour of a task without a known status; the page binds the theme's secondary foreground.
  Q_PROPERTY(QColor fallbackColor READ fallbackColor WRITE setFallbackColor NOTIFY fallbackColorChanged)

 public:
  enum Grouping { Goals, Statuses, Priority, Projects, NoGrouping };
  Q_ENUM(Grouping)
  enum Zoom { Day, Week, Month };
  Q_ENUM(Zoom)
  // The device feedback the page asks for; the desktop has no actuator and ignores it.
  enum Haptic { SelectionClick, MediumImpact };
  Q_ENUM(Haptic)

  static constexpr int kSaveDelayMs = 400;
  // The zoom factor of one key press.
  static constexpr double kKeyZoom = 1.25;
  static constexpr const char* kZoomKey = "timeline_zoom";
  static constexpr const char* kGroupingKey = "timeline_grouping";

  explicit TimelineScreenModel(QObject* parent = nullptr);
  ~TimelineScreenModel() override;

  [[nodiscard]] bool hasProject() const { return projectId().has_value(); }
  [[nodiscard]] Grouping grouping() const { return Grouping(grouping_); }
  [[nodiscard]] TimelineGrouping laneGrouping() const { return grouping_; }
  [[nodiscard]] Zoom zoom() const { return Zoom(span_.preset()); }
  [[nodiscard]] double days() const { return span_.days(); }
  [[nodiscard]] double startMs() const { return double(span_.startMs()); }
  [[nodiscard]] double endMs() const { return double(span_.endMs()); }
  [[nodiscard]] double pixelsPerDay() const { return span_.pixelsPerDay(); }
  [[nodiscard]] double nowMs() const { return double(span_.now().toMSecsSinceEpoch()); }
  [[nodiscard]] double areaWidth() const { return span_.width(); }
  void setAreaWidth(double width);
  [[nodiscard]] double viewportHeight() const { return scroll_.viewportHeight(); }
  void setViewportHeight(double height);
  [[nodiscard]] bool mobile() const { return scroll_.mobile(); }
  void setMobile(bool mobile);
  [[nodiscard]] double scrollY() const { return scroll_.scrollY(); }
  [[nodiscard]] double contentHeight() const { return scroll_.contentHeight(); }
  [[nodiscard]] bool loaded() const { return data_.has_value(); }
  [[nodiscard]] bool empty() const { return data_ && data_->todos.empty(); }
  [[nodiscard]] bool dragging() const { return drag_.running(); }
  [[nodiscard]] KeyedRowsModelBase* headers() { return &headers_; }
  [[nodiscard]] KeyedRowsModelBase* bars() { return barRows_.delegates(); }
  [[nodiscard]] TimelineThinBars* thinBars() { return barRows_.thin(); }
  [[nodiscard]] KeyedRowsModelBase* ticks() { return &ticks_; }
  [[nodiscard]] bool snackVisible() const { return rescheduler_.snackVisible(); }
  [[nodiscard]] QString snackText() const { return rescheduler_.snackText(); }
  [[nodiscard]] bool snackCanUndo() const { return rescheduler_.snackCanUndo(); }
  [[nodiscard]] QColor fallbackColor() const { return fallbackColor_; }
  void setFallbackColor(const QColor& color);

  // Presets and paging: a preset shows its days from today's default start and is saved at once; a page moves
  // by one visible span; Today returns to the default start and keeps the days.
  Q_INVOKABLE void pickZoom(vellora::TimelineScreenModel::Zoom zoom);
  Q_INVOKABLE void pageBy(int pages);
  Q_INVOKABLE void showToday();
  // Pans so that the content follows a pointer that moved `dx` px.
  Q_INVOKABLE void pan(double dx);
  // Zooms by `factor` (more than 1 shows fewer days), keeping the time under `x` in place, and saves the zoom
  // 400 ms after the last such change. A factor or position that is not a finite positive number, or an area
  // without width, changes nothing.
  Q_INVOKABLE void zoomBy(double factor, double x);
  // A wheel or trackpad scroll at `x` (Qt's pixel and angle deltas): with Control or Meta it zooms, else a
  // sideways scroll pans and an upright one scrolls the lanes.
  Q_INVOKABLE void wheel(double pixelDx, double pixelDy, double angleDx, double angleDy, double x, bool zoomKey);
  // A pinch (touch or trackpad) started, and its scale since the start changed at `x`.
  Q_INVOKABLE void pinchStarted();
  Q_INVOKABLE void pinchUpdated(double scale, double x);
  // A key pressed while the area has the keyboard focus: Left and Right pan by an eighth of the width, Up and Down
  // scroll the lanes by a row, Plus (or Equal) and Minus zoom by kKeyZoom about the middle. False for other keys.
  Q_INVOKABLE bool pressKey(int key);
  // Scrolls the lane list by `dy` px (clamped to its content).
  Q_INVOKABLE void scrollBy(double dy);
  // Picks the grouping (the collapsed lanes are forgotten) and stores it.
  Q_INVOKABLE void pickGrouping(vellora::TimelineScreenModel::Grouping grouping);
  // Collapses or opens the lane of `key` (a header's key).
  Q_INVOKABLE void toggleLane(const QString& key);

  // A drag on the bar of `taskId` started `x` px into the bar of `width` px, with a finger (`touch`) or a mouse.
  Q_INVOKABLE void beginDrag(qint64 taskId, double x, double width, bool touch);
  // The running drag's pointer is `dx` px right of where it started.
  Q_INVOKABLE void updateDrag(double dx);
  // The drag ended: its snapped times, when they differ, are written.
  Q_INVOKABLE void endDrag();
  // The drag was given up (Escape, a lost grab, the window losing focus): nothing is written.
  Q_INVOKABLE void cancelDrag();
  // Control with Left or Right on a focused bar: the task moves `steps` drag steps later (earlier when negative)
  // and is written as a drag's move is, with its undo; the view pans to keep the bar in sight. False when nothing
  // moved (no such task, a drag running).
  Q_INVOKABLE bool stepBar(qint64 taskId, int steps);
  // Whether the mouse cursor at `x` over a bar of `width` is the resize cursor.
  [[nodiscard]] Q_INVOKABLE bool resizeCursorAt(double x, double width) const;
  // The tooltip of a bar: the title, then its shown dates.
  [[nodiscard]] Q_INVOKABLE QString tooltipOf(qint64 taskId) const;
  // The snack bar's action: writes the times the task had before the last reschedule.
  Q_INVOKABLE void undo();
  Q_INVOKABLE void dismissSnack();
  // The pointer or the keyboard focus is on the snack bar (it then stays until released).
  Q_INVOKABLE void holdSnack(bool held);

  // A delivery of the read model: the deliveries of one turn of the event loop become one update, with the last.
  void receive(TimelineData data);
  // One delivery applied at once (a benchmark and tests call it).
  void applyData(TimelineData data);
  // Deliveries applied so far, lane layouts built so far, and lanes packed so far (see TimelineLaneLayout).
  [[nodiscard]] int updateCount() const { return updateCount_; }
  [[nodiscard]] int layoutCount() const { return layout_.buildCount(); }
  [[nodiscard]] int packCount() const { return layout_.packCount(); }
  [[nodiscard]] const std::vector<TimelineLane>& lanes() const { return layout_.lanes(); }
  [[nodiscard]] const QSet<std::int64_t>& doneStatusIds() const { return layout_.doneStatusIds(); }
  // The running query (TimelineReadWindow::Key) and the number of queries started so far.
  using QueryKey = TimelineReadWindow::Key;
  [[nodiscard]] const std::optional<QueryKey>& queryKey() const { return readWindow_.key(); }
  [[nodiscard]] int queryCount() const { return readWindow_.queryCount(); }
  // The clock for "now" (the default start, today's label, the now line); tests fix it.
  void setClock(std::function<QDateTime()> now);
  // The dates a bar shows while dragged and in its tooltip, at the current scale.
  [[nodiscard]] QString barDates(const QDateTime& start, const QDateTime& end) const;

 signals:
  void projectChanged();
  void groupingChanged();
  void scaleChanged();
  void nowChanged();
  void viewportChanged();
  void dataChanged();
  void dragChanged();
  void snackChanged();
  void fallbackColorChanged();
  // The device should give this feedback (a finger's drag began; a reschedule was stored).
  void hapticFeedback(vellora::TimelineScreenModel::Haptic kind);

 protected:
  void bind(ProviderScope& scope) override;

 private:
  [[nodiscard]] std::optional<std::int64_t> projectId() const;
  [[nodiscard]] std::shared_ptr<const AppLocalizations> texts() const;
  void scaleMoved();
  void zoomed();
  void restore();
  void saveZoom();
  void ensureQuery();
  void relayout();
  void layoutLanes();
  // Draws the headers and bars in view; a `step` (pan, zoom, scroll) changes a bounded number of bar delegates
  // and leaves the rest to the next frames.
  void refreshVisible(bool step = false);
  // Brings the drawn bars of `taskIds`, tasks that changed only in what their bars show, up to the data.
  void patchBars(const std::vector<std::int64_t>& taskIds);
  void refreshTicks();
  [[nodiscard]] const Todo* findTask(std::int64_t id) const;

  std::shared_ptr<ActiveProjectNotifier> activeProject_;
  std::shared_ptr<TodoRepository> todoRepository_;
  std::shared_ptr<LocaleStorage> storage_;
  std::unique_ptr<TimelineRepository> repository_;

  TimelineGrouping grouping_ = TimelineGrouping::goals;
  TimelineSpan span_;
  TimelineLaneScroll scroll_;
  TimelineReadWindow readWindow_;
  std::optional<TimelineData> data_;
  std::optional<TimelineData> pending_;
  int updateCount_ = 0;
  TimelineLaneLayout layout_;
  TimelineAxis axis_;
  TimelineDrag drag_;
  TimelineRescheduler rescheduler_;
  QColor fallbackColor_ = QColor(0xFF, 0xC8, 0xC8, 0xC8);
  QTimer saveTimer_;
  QTimer nowTimer_;
  QTimer settleTimer_;

  KeyedRowsModel<TimelineHeaderRow, &TimelineHeaderRow::key> headers_;
  TimelineBarRows barRows_;
  KeyedRowsModel<TimelineTickRow, &TimelineTickRow::ms> ticks_;
};

}  // namespace vellora
