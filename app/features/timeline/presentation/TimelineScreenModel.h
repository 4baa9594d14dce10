#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "core/ui/KeyedRowsModel.h"
#include "core/ui/ScopedModel.h"
#include "features/timeline/data/TimelineRepository.h"
#include "features/timeline/presentation/TimelineLanes.h"
#include "features/timeline/presentation/TimelineScale.h"

namespace vellora {

class ActiveProjectNotifier;
class AppLocalizations;
class LocaleStorage;
class TodoRepository;

// A lane header of the lane list, as drawn (only those in or near the viewport).
struct TimelineHeaderRow {
  QString key;
  QString title;
  QColor color;  // invalid: the lane has no dot
  int count = 0;
  bool collapsed = false;
  double y = 0;  // top within the lane list
  friend bool operator==(const TimelineHeaderRow&, const TimelineHeaderRow&) = default;
};

// A bar as drawn: one task in one lane, shown only while it overlaps the visible span and its row the viewport.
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

// An axis label and grid line.
struct TimelineTickRow {
  double ms = 0;
  QString label;
  bool today = false;
  bool midnight = false;
  bool bold = false;
  friend bool operator==(const TimelineTickRow&, const TimelineTickRow&) = default;
};

// The timeline page: the active project's tasks of the visible span as bars in lanes under a time axis. It
// keeps the zoom (days across the area's width) and the time at the left edge, queries the read model in buckets
// of a power of two days, forms the lanes when data arrives or the grouping changes, and draws only the lane
// headers, rows and bars in view. Drags on bars snap to a step and end in a reschedule with an undo. The zoom
// and the grouping are kept in the preferences "timeline_zoom" and "timeline_grouping".
// The base is named in full: the QML type registrar does not resolve it inside the namespace.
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

  static constexpr double kHeaderHeight = 34;
  static constexpr double kRowHeight = 34;
  static constexpr double kBandPadding = 3;
  static constexpr int kSaveDelayMs = 400;
  static constexpr const char* kZoomKey = "timeline_zoom";
  static constexpr const char* kGroupingKey = "timeline_grouping";

  explicit TimelineScreenModel(QObject* parent = nullptr);
  ~TimelineScreenModel() override;

  [[nodiscard]] bool hasProject() const { return projectId().has_value(); }
  [[nodiscard]] Grouping grouping() const { return Grouping(grouping_); }
  [[nodiscard]] TimelineGrouping laneGrouping() const { return grouping_; }
  [[nodiscard]] Zoom zoom() const { return Zoom(TimelineScale::presetOf(days_)); }
  [[nodiscard]] double days() const { return days_; }
  [[nodiscard]] double startMs() const { return double(startMs_); }
  [[nodiscard]] double endMs() const { return double(startMs_ + TimelineScale::msOf(days_)); }
  [[nodiscard]] double pixelsPerDay() const { return width_ > 0 ? width_ / days_ : 0; }
  [[nodiscard]] double nowMs() const { return double(now_().toMSecsSinceEpoch()); }
  [[nodiscard]] double areaWidth() const { return width_; }
  void setAreaWidth(double width);
  [[nodiscard]] double viewportHeight() const { return viewportHeight_; }
  void setViewportHeight(double height);
  [[nodiscard]] bool mobile() const { return mobile_; }
  void setMobile(bool mobile);
  [[nodiscard]] double scrollY() const { return scrollY_; }
  [[nodiscard]] double contentHeight() const;
  [[nodiscard]] bool loaded() const { return data_.has_value(); }
  [[nodiscard]] bool empty() const { return data_ && data_->todos.empty(); }
  [[nodiscard]] bool dragging() const { return drag_.has_value(); }
  [[nodiscard]] KeyedRowsModelBase* headers() { return &headers_; }
  [[nodiscard]] KeyedRowsModelBase* bars() { return &bars_; }
  [[nodiscard]] KeyedRowsModelBase* ticks() { return &ticks_; }
  [[nodiscard]] bool snackVisible() const { return snack_.has_value(); }
  [[nodiscard]] QString snackText() const { return snack_ ? snack_->text : QString(); }
  [[nodiscard]] bool snackCanUndo() const { return snack_ && snack_->undo; }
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
  // Whether the mouse cursor at `x` over a bar of `width` is the resize cursor.
  [[nodiscard]] Q_INVOKABLE bool resizeCursorAt(double x, double width) const;
  // The tooltip of a bar: the title, then its shown dates.
  [[nodiscard]] Q_INVOKABLE QString tooltipOf(qint64 taskId) const;
  // The snack bar's action: writes the times the task had before the last reschedule.
  Q_INVOKABLE void undo();
  Q_INVOKABLE void dismissSnack();

  // One delivery of the read model (the watch calls it; a benchmark may too).
  void applyData(TimelineData data);
  [[nodiscard]] const std::vector<TimelineLane>& lanes() const { return lanes_; }
  [[nodiscard]] const QSet<std::int64_t>& doneStatusIds() const { return doneStatusIds_; }
  // The running query: (bucket size in days, first day of the bucket in days since the epoch, project id, all
  // projects).
  using QueryKey = std::tuple<int, qint64, std::int64_t, bool>;
  [[nodiscard]] const std::optional<QueryKey>& queryKey() const { return queryKey_; }
  [[nodiscard]] int queryCount() const { return queryCount_; }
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
  struct Undo {
    std::int64_t taskId = 0;
    QDateTime start;
    QDateTime end;
  };
  struct Snack {
    QString text;
    std::optional<Undo> undo;
  };
  // One row of one open lane, indexed for the visible-span search.
  struct RowIndex {
    const std::vector<Todo>* todos = nullptr;
    std::vector<qint64> starts = {};
    // The latest end among the row's first i + 1 tasks: never decreases, so it can be searched.
    std::vector<qint64> endsSoFar = {};
  };
  struct LaneLayout {
    QString key;
    QString title;
    QColor color;
    int count = 0;
    double y = 0;
    std::vector<RowIndex> rows = {};
  };

  [[nodiscard]] std::optional<std::int64_t> projectId() const;
  [[nodiscard]] std::shared_ptr<const AppLocalizations> texts() const;
  [[nodiscard]] qint64 defaultStart() const;
  void setStart(qint64 startMs);
  void setDays(double days);
  void scaleMoved();
  void restore();
  void saveZoom();
  void ensureQuery();
  void relayout();
  void layoutLanes();
  void refreshVisible();
  void refreshTicks();
  void reschedule(const Todo& task, const QDateTime& beforeStart, const QDateTime& beforeEnd, const QDateTime& start,
                  const QDateTime& end);
  void showSnack(Snack snack);
  [[nodiscard]] QString laneTitle(const TimelineLane& lane) const;
  [[nodiscard]] QColor laneColor(const LaneKey& key) const;
  [[nodiscard]] QColor barColor(const Todo& todo) const;
  [[nodiscard]] std::pair<QDateTime, QDateTime> shownTimes(const Todo& todo) const;
  [[nodiscard]] const Todo* findTask(std::int64_t id) const;

  std::shared_ptr<ActiveProjectNotifier> activeProject_;
  std::shared_ptr<TodoRepository> todoRepository_;
  std::shared_ptr<LocaleStorage> storage_;
  std::unique_ptr<TimelineRepository> repository_;
  std::unique_ptr<TimelineRepository::TimelineWatch> watch_;
  std::function<QDateTime()> now_ = [] { return QDateTime::currentDateTime(); };

  TimelineGrouping grouping_ = TimelineGrouping::goals;
  double days_ = 7.0;
  qint64 startMs_ = 0;
  double lastPinchScale_ = 1.0;
  double width_ = 0;
  double viewportHeight_ = 0;
  double scrollY_ = 0;
  bool mobile_ = false;
  std::optional<QueryKey> queryKey_;
  int queryCount_ = 0;
  std::optional<TimelineData> data_;
  std::vector<TimelineLane> lanes_;
  std::vector<LaneLayout> layout_;
  double lanesHeight_ = 0;
  QSet<std::int64_t> doneStatusIds_;
  QSet<QString> collapsed_;
  QHash<std::int64_t, Preview> previews_;
  std::optional<Drag> drag_;
  std::optional<Snack> snack_;
  // Bumped by every reschedule, so that a late answer of an earlier one does not replace a newer snack bar.
  int rescheduleSerial_ = 0;
  QColor fallbackColor_ = QColor(0xFF, 0xC8, 0xC8, 0xC8);
  QTimer saveTimer_;
  QTimer nowTimer_;
  // Labels already written, by time and kind; emptied when the language changes.
  mutable QHash<QPair<qint64, int>, QString> labelCache_;

  KeyedRowsModel<TimelineHeaderRow, &TimelineHeaderRow::key> headers_;
  KeyedRowsModel<TimelineBarRow, &TimelineBarRow::key> bars_;
  KeyedRowsModel<TimelineTickRow, &TimelineTickRow::ms> ticks_;
};

}  // namespace vellora
