/*
 * Connects the timeline page to its data: input and database deliveries come in, and rows for
 * headers, bars and axis ticks go out. Moves of the span end in scaleMoved(), which follows the
 * read window and refreshes ticks and bars. Deliveries pass from readWindow_ through receive() to
 * applyData(), which builds and places the lanes before refreshVisible() picks what is in view.
 * Finished drags go from drag_ to rescheduler_, which writes them. bind() supplies the
 * repositories and the active project, without which no query starts.
 */
#include "features/timeline/presentation/TimelineScreenModel.h"

#include <QThreadPool>
#include <algorithm>
#include <cmath>

#include "core/database/AppDatabase.h"
#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "core/di/RootContainer.h"
#include "core/storage/LocaleStorage.h"
#include "core/theme/ColorMath.h"
#include "core/utils/DateFormats.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/timeline/TimelineLogging.h"
#include "features/todo/data/TodoRepository.h"
#include "generated/AppLocalizations.h"

namespace vellora {

namespace {

// A wheel notch (120 eighths of a degree) scrolls this many logical pixels.
constexpr double kPixelsPerNotch = 50;

QVariant ms(double value) { return QVariant(value); }

}  // namespace

TimelineScreenModel::TimelineScreenModel(QObject* parent)
    : ScopedModel(parent),
      rescheduler_([this] { return texts(); }),
      headers_({{"key", [](const TimelineHeaderRow& r) { return QVariant(r.key); }},
                {"title", [](const TimelineHeaderRow& r) { return QVariant(r.title); }},
                {"dotColor", [](const TimelineHeaderRow& r) { return QVariant(r.color); }},
                {"hasColor", [](const TimelineHeaderRow& r) { return QVariant(r.color.isValid()); }},
                {"count", [](const TimelineHeaderRow& r) { return QVariant(r.count); }},
                {"collapsed", [](const TimelineHeaderRow& r) { return QVariant(r.collapsed); }},
                {"rowY", [](const TimelineHeaderRow& r) { return QVariant(r.y); }}}),
      ticks_({{"ms", [](const TimelineTickRow& r) { return ms(r.ms); }},
              {"label", [](const TimelineTickRow& r) { return QVariant(r.label); }},
              {"today", [](const TimelineTickRow& r) { return QVariant(r.today); }},
              {"midnight", [](const TimelineTickRow& r) { return QVariant(r.midnight); }},
              {"bold", [](const TimelineTickRow& r) { return QVariant(r.bold); }}}) {
  // The data is moved out of the watch, so a second take() for the same delivery gives nothing and
  // is skipped.
  connect(&readWindow_, &TimelineReadWindow::delivered, this, [this] {
    if (std::optional<TimelineData> data = readWindow_.take()) receive(std::move(*data));
  });
  connect(&rescheduler_, &TimelineRescheduler::snackChanged, this, &TimelineScreenModel::snackChanged);
  connect(&rescheduler_, &TimelineRescheduler::stored, this, [this] { emit hapticFeedback(SelectionClick); });
  connect(&rescheduler_, &TimelineRescheduler::failed, this,
          [this](std::int64_t taskId, const QDateTime& start, const QDateTime& end) {
            drag_.dropPreview(taskId, start, end);
            refreshVisible();
          });
  saveTimer_.setSingleShot(true);
  saveTimer_.setInterval(kSaveDelayMs);
  connect(&saveTimer_, &QTimer::timeout, this, &TimelineScreenModel::saveZoom);
  // Once a minute the current time moves on. The ticks are rebuilt as well, since the date handed
  // to them changes at midnight.
  nowTimer_.setInterval(60'000);
  connect(&nowTimer_, &QTimer::timeout, this, [this] {
    emit nowChanged();
    refreshTicks();
  });
  nowTimer_.start();
  // The bar delegates a step left for later come a frame apart.
  settleTimer_.setSingleShot(true);
  // Single shot: refreshVisible() starts it again as long as bars are still outstanding, so the
  // chain ends by itself.
  settleTimer_.setInterval(16);
  connect(&settleTimer_, &QTimer::timeout, this, [this] { refreshVisible(true); });
}

TimelineScreenModel::~TimelineScreenModel() = default;

void TimelineScreenModel::setClock(std::function<QDateTime()> now) {
  span_.setClock(std::move(now));
  emit scaleChanged();
  emit nowChanged();
  ensureQuery();
  refreshTicks();
  refreshVisible();
}

// The order matters: the repositories are set first, then restore() reads the stored grouping and
// zoom, and only then does ensureQuery() run. Querying earlier would read a window for the default
// span and replace it at once.
void TimelineScreenModel::bind(ProviderScope& scope) {
  activeProject_ = scope.readShared(activeProjectProvider);
  if (const RootContainer* container = findContainer(scope, "container for the timeline")) {
    todoRepository_ = container->todoRepository;
    storage_ = container->localeStorage;
    if (container->database) repository_ = std::make_unique<TimelineRepository>(*container->database);
  }
  rescheduler_.setRepository(todoRepository_);
  connect(activeProject_.get(), &ActiveProjectNotifier::stateChanged, this, [this] {
    emit projectChanged();
    ensureQuery();
  });
  if (LocaleChanger* locale = LocaleChanger::of(this)) {
    connect(locale, &LocaleChanger::localeChanged, this, [this] {
      // Tick labels are kept between refreshes and would stay in the old language. The lanes are
      // placed again because place() takes the localized texts.
      axis_.forgetLabels();
      layoutLanes();
      refreshTicks();
    });
  }
  restore();
  emit projectChanged();
  ensureQuery();
}

std::optional<std::int64_t> TimelineScreenModel::projectId() const {
  return activeProject_ ? activeProject_->activeId() : std::nullopt;
}

std::shared_ptr<const AppLocalizations> TimelineScreenModel::texts() const { return LocaleChanger::textsOf(this); }

// Grouping and zoom are read in separate try blocks, so a failure in one does not lose the other.
// A missing or unknown value leaves the current setting as it is.
void TimelineScreenModel::restore() {
  if (!storage_) return;
  try {
    if (const std::optional<QString> name = storage_->getString(kGroupingKey))
      if (const std::optional<TimelineGrouping> grouping = timelineGroupingNamed(*name)) grouping_ = *grouping;
  } catch (const std::exception& error) {
    qCDebug(lcTimeline).noquote() << "Stored timeline grouping unreadable:" << error.what();
  }
  double days = span_.days();
  try {
    if (const std::optional<QString> text = storage_->getString(kZoomKey))
      if (const std::optional<double> stored = TimelineScale::parseZoom(*text)) days = *stored;
  } catch (const std::exception& error) {
    qCDebug(lcTimeline).noquote() << "Stored timeline zoom unreadable:" << error.what();
  }
  span_.restore(days);
  emit groupingChanged();
  emit scaleChanged();
}

void TimelineScreenModel::saveZoom() {
  // A direct save, as from pickZoom(), makes a waiting delayed one needless.
  saveTimer_.stop();
  if (storage_) storage_->setString(kZoomKey, TimelineScale::zoomText(span_.days()));
}

void TimelineScreenModel::setAreaWidth(double width) {
  if (span_.setWidth(width)) scaleMoved();
}

void TimelineScreenModel::setViewportHeight(double height) {
  if (!scroll_.setViewportHeight(height)) return;
  // A zero distance asks scroll_ to check its position against the new height. If that reports a
  // change, scrollBy() announces it itself; the full pass below runs either way.
  scrollBy(0);
  emit viewportChanged();
  refreshVisible();
}

void TimelineScreenModel::setMobile(bool mobile) {
  if (scroll_.setMobile(mobile)) emit viewportChanged();
}

void TimelineScreenModel::setFallbackColor(const QColor& color) {
  if (color == fallbackColor_) return;
  fallbackColor_ = color;
  emit fallbackColorChanged();
  // Before the first delivery there are no statuses, so the bar rows get an empty list and the
  // fallback colour alone.
  barRows_.setColors(data_ ? data_->statuses : std::vector<TodoStatusData>{}, fallbackColor_);
  refreshVisible();
}

// The common end of span changes. It may run for each pointer event, because follow() ignores an
// unchanged key and the bars are refreshed in steps.
void TimelineScreenModel::scaleMoved() {
  emit scaleChanged();
  ensureQuery();
  refreshTicks();
  refreshVisible(true);
}

// A zoom by pointer, wheel or pinch is saved once it has rested for kSaveDelayMs.
void TimelineScreenModel::zoomed() {
  // Starting a running timer restarts it, so each further zoom pushes the save back.
  saveTimer_.start();
  scaleMoved();
}

void TimelineScreenModel::pickZoom(Zoom zoom) {
  // The cast goes by number, so Zoom must list its values as TimelineZoom does. A picked preset is
  // a finished choice and is saved without the delay.
  span_.pickPreset(TimelineZoom(zoom));
  scaleMoved();
  saveZoom();
}

void TimelineScreenModel::pageBy(int pages) {
  if (span_.pageBy(pages)) scaleMoved();
}

void TimelineScreenModel::showToday() {
  if (span_.showToday()) scaleMoved();
}

// A positive distance moves the content to the right and so brings earlier times into view;
// wheel() and pressKey() choose their signs by this.
void TimelineScreenModel::pan(double dx) {
  if (span_.pan(dx)) scaleMoved();
}

void TimelineScreenModel::zoomBy(double factor, double x) {
  if (span_.zoomBy(factor, x)) zoomed();
}

void TimelineScreenModel::wheel(double pixelDx, double pixelDy, double angleDx, double angleDy, double x,
                                bool zoomKey) {
  // Positive distances scroll towards later times and lower lanes (Qt's deltas point the other way).
  const double dx = pixelDx != 0 ? -pixelDx : -angleDx / 120 * kPixelsPerNotch;
  // Pixel deltas are preferred where the device gives them. Otherwise a notch of 120 becomes -50
  // pixels, which scrolls up. With the zoom key the same notch gives 1.002 to the power 50, a
  // factor of about 1.105, and the opposite notch gives its reciprocal, about 0.905.
  const double dy = pixelDy != 0 ? -pixelDy : -angleDy / 120 * kPixelsPerNotch;
  if (zoomKey) {
    if (dy != 0) zoomBy(std::pow(1.002, -dy), x);
    return;
  }
  // One event moves along one axis: any horizontal distance wins and the vertical part is dropped.
  if (dx != 0) {
    pan(-dx);
    return;
  }
  scrollBy(dy);
}

// Returns whether the key belongs to the timeline, not whether anything moved: a key pressed at a
// limit still counts as handled. Steps sideways are an eighth of the width, so 100 pixels in an
// area of 800.
bool TimelineScreenModel::pressKey(int key) {
  const double width = span_.width();
  switch (key) {
    case Qt::Key_Left:
      pan(width / 8);
      return true;
    case Qt::Key_Right:
      pan(-width / 8);
      return true;
    case Qt::Key_Up:
      scrollBy(-TimelineLaneLayout::kRowHeight);
      return true;
    case Qt::Key_Down:
      scrollBy(TimelineLaneLayout::kRowHeight);
      return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      zoomBy(kKeyZoom, width / 2);
      return true;
    case Qt::Key_Minus:
      // The reciprocal of the factor for plus, around the same centre, so the two keys work
      // against each other.
      zoomBy(1 / kKeyZoom, width / 2);
      return true;
    default:
      return false;
  }
}

void TimelineScreenModel::pinchStarted() { span_.pinchStarted(); }

void TimelineScreenModel::pinchUpdated(double scale, double x) {
  if (span_.pinchUpdated(scale, x)) zoomed();
}

void TimelineScreenModel::scrollBy(double dy) {
  if (!scroll_.scrollBy(dy)) return;
  emit viewportChanged();
  refreshVisible(true);
}

// Data already loaded is regrouped at once, without waiting for the database. ensureQuery() then
// starts a new query only when the change turns reading all projects on or off, as that flag is
// part of the key.
void TimelineScreenModel::pickGrouping(Grouping grouping) {
  grouping_ = TimelineGrouping(grouping);
  layout_.openAll();
  drag_.forgetPreviews();
  emit groupingChanged();
  relayout();
  ensureQuery();
  if (storage_) storage_->setString(kGroupingKey, timelineGroupingName(grouping_));
}

void TimelineScreenModel::toggleLane(const QString& key) {
  layout_.toggle(key);
  // Opening or closing a lane changes no grouping, so placing is enough and the build that
  // relayout() does is left out.
  layoutLanes();
}

void TimelineScreenModel::ensureQuery() {
  const std::optional<std::int64_t> project = projectId();
  if (!project) return;
  // Grouping by project reads every project; the active id still goes into the key, so switching
  // projects starts a new query even then.
  readWindow_.follow(repository_.get(), span_.days(), span_.startMs(), *project,
                     grouping_ == TimelineGrouping::projects);
}

void TimelineScreenModel::receive(TimelineData data) {
  // A filled pending_ means a call is already queued, and that call will pick up whatever is
  // newest. Three deliveries in one turn thus lead to one layout, of the third.
  const bool queued = pending_.has_value();
  pending_ = std::move(data);
  if (queued) return;
  // A burst of writes (an agent's) can bring several deliveries in one turn: only the last is laid out.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (pending_) applyData(*std::exchange(pending_, std::nullopt));
      },
      Qt::QueuedConnection);
}

// The steps depend on their order: drag_ sees the new tasks and the frame is compared while both
// deliveries exist, then data_ is replaced, and only then are colours and lanes built from it.
void TimelineScreenModel::applyData(TimelineData data) {
  pending_.reset();
  ++updateCount_;
  drag_.deliver(data.todos);
  // The same statuses, projects and goals: the lanes' titles and dots stay, and the bars' colours.
  const bool sameFrame = data_ && data_->statuses == data.statuses && data_->projects == data.projects &&
                         data_->goals == data.goals && data_->goalsOfTodo == data.goalsOfTodo;
  // The last delivery's thousands of tasks are freed on a worker, off the interface thread: what else holds their
  // strings (the lanes, the bars) holds them by atomic reference counts.
  if (data_) QThreadPool::globalInstance()->start([old = std::make_shared<TimelineData>(std::move(*data_))] {});
  // From here on the parameter has been moved from, so the new delivery is read through data_.
  data_ = std::move(data);
  if (!sameFrame) barRows_.setColors(data_->statuses, fallbackColor_);
  layout_.build(*data_, grouping_);
  // An agent's edit of a few tasks that moves no bar patches those bars alone, not the thousands in view.
  if (sameFrame && layout_.changedInPlace() && !drag_.running()) {
    // The lanes are still placed, because patchBars() draws from the layout. A running drag takes
    // the full path instead.
    layout_.place(*data_, *texts());
    patchBars(*layout_.changedInPlace());
  } else {
    layoutLanes();
  }
  emit dataChanged();
}

void TimelineScreenModel::relayout() {
  if (!data_) return;
  layout_.build(*data_, grouping_);
  layoutLanes();
}

// Places the built lanes and refreshes what is in view. Before the first delivery nothing is
// placed, but the height and rows are still brought up to date.
void TimelineScreenModel::layoutLanes() {
  if (data_) layout_.place(*data_, *texts());
  // A delivery that keeps the lanes' height announces no new viewport (the bar layer would follow it).
  if (scroll_.setLanesHeight(layout_.height())) {
    scrollBy(0);
    emit viewportChanged();
  }
  refreshVisible();
}

// With step set, bar delegates may be spread over several frames, which keeps pans, zooms and
// scrolls fluid; the other callers want the complete result at once.
void TimelineScreenModel::refreshVisible(bool step) {
  const TimelineBarView view{.startMs = span_.startMs(),
                             .endMs = span_.endMs(),
                             .pixelsPerDay = span_.pixelsPerDay(),
                             .top = scroll_.drawnTop(),
                             .bottom = scroll_.drawnBottom(),
                             .scrollY = scroll_.scrollY()};
  // Vertical limits come from the drawn range of scroll_, horizontal ones from the span, so lanes
  // and tasks outside them produce no rows. Moving the headers out leaves the tasks usable for the
  // bars below.
  TimelineLaneLayout::InView inView = layout_.inView(view.top, view.bottom, view.startMs, view.endMs);
  headers_.setRows(std::move(inView.headers));
  barRows_.refresh(
      inView.tasks, layout_, drag_, view,
      [this](const QDateTime& start, const QDateTime& end) { return barDates(start, end); }, step);
  // Each timeout calls this method again with step set. A pass that leaves nothing outstanding
  // stops the timer.
  if (barRows_.settling())
    settleTimer_.start();
  else
    settleTimer_.stop();
}

// Updates just the given bars. The tasks are collected first and patched together, so falling back
// to the full pass never leaves some bars patched and others not.
void TimelineScreenModel::patchBars(const std::vector<std::int64_t>& taskIds) {
  std::vector<const Todo*> tasks;
  tasks.reserve(taskIds.size());
  for (const std::int64_t id : taskIds) {
    const Todo* todo = findTask(id);
    // A bar shown at a preview's times is drawn from the preview: the full pass decides it.
    if (todo == nullptr || drag_.changes(id)) return refreshVisible();
    tasks.push_back(todo);
  }
  barRows_.patch(tasks, layout_);
}

void TimelineScreenModel::refreshTicks() {
  ticks_.setRows(axis_.rows(span_.startMs(), span_.endMs(), span_.pixelsPerDay(), span_.now().date()));
}

QString TimelineScreenModel::barDates(const QDateTime& start, const QDateTime& end) const {
  // The limit at which dragStep() changes from days to hours: at 100 pixels a day the text carries
  // the time, at 25 a drag moves whole days and the date is enough.
  const bool withTime = pixelsPerDay() >= 90;
  const auto write = [withTime](const QDateTime& at) {
    QString text = DateFormats::format(at, QStringLiteral("MMMd"));
    if (withTime) text += u' ' + DateFormats::format(at, QStringLiteral("Hm"));
    return text;
  };
  return write(start) + QStringLiteral(" – ") + write(end);
}

// A linear search through the loaded tasks. The pointer leads into data_ and must not be kept past
// the next delivery, which replaces it.
const Todo* TimelineScreenModel::findTask(std::int64_t id) const {
  if (!data_) return nullptr;
  const auto found =
      std::find_if(data_->todos.begin(), data_->todos.end(), [id](const Todo& todo) { return todo.id == id; });
  return found == data_->todos.end() ? nullptr : &*found;
}

bool TimelineScreenModel::resizeCursorAt(double x, double width) const {
  return TimelineScale::resizeCursorAt(x, width);
}

QString TimelineScreenModel::tooltipOf(qint64 taskId) const {
  const Todo* todo = findTask(taskId);
  if (todo == nullptr) return {};
  // Takes the times from drag_ rather than from the task, so the tooltip agrees with a bar shown
  // at preview times.
  const auto [start, end] = drag_.shownTimes(*todo);
  return todo->title + u'\n' + barDates(start, end);
}

void TimelineScreenModel::beginDrag(qint64 taskId, double x, double width, bool touch) {
  const Todo* todo = findTask(taskId);
  // A task that has left the loaded data, or a grab that drag_ refuses, ends here without a
  // vibration or a signal.
  if (todo == nullptr || !drag_.begin(*todo, x, width, touch)) return;
  if (touch) emit hapticFeedback(MediumImpact);
  emit dragChanged();
  refreshVisible();
}

void TimelineScreenModel::updateDrag(double dx) {
  // Pointer moves that change nothing for drag_ cost no refresh.
  if (drag_.update(dx, pixelsPerDay())) refreshVisible();
}

void TimelineScreenModel::endDrag() {
  if (!drag_.running()) return;
  // Without a resulting move nothing is written, but the end of the drag is announced and the bars
  // are drawn again all the same.
  const std::optional<TimelineMove> move = drag_.end();
  emit dragChanged();
  if (move) rescheduler_.reschedule(*move);
  refreshVisible();
}

void TimelineScreenModel::cancelDrag() {
  if (!drag_.cancel()) return;
  emit dragChanged();
  refreshVisible();
}

// Moves a bar by whole drag steps without a pointer. At 100 pixels a day a step is an hour, so -2
// means two hours earlier. Returns false when the task is not loaded or drag_ yields no move.
bool TimelineScreenModel::stepBar(qint64 taskId, int steps) {
  const Todo* todo = findTask(taskId);
  if (todo == nullptr) return false;
  const std::optional<TimelineMove> move = drag_.nudge(*todo, TimelineScale::dragStep(pixelsPerDay()) * steps);
  if (!move) return false;
  rescheduler_.reschedule(*move);
  // The bar stays in sight, so the focus stays on it: the least pan that shows it, its start first.
  constexpr double kMargin = 16;
  // Milliseconds from the span's start become pixels: twelve hours at 100 pixels a day lie at 50.
  const double left = double(move->start.toMSecsSinceEpoch() - startMs()) / 86400000 * pixelsPerDay();
  const double right = double(move->end.toMSecsSinceEpoch() - startMs()) / 86400000 * pixelsPerDay();
  if (left < kMargin)
    pan(kMargin - left);
  else if (right > areaWidth() - kMargin)
    pan(std::max(areaWidth() - kMargin - right, kMargin - left));
  // Needed even after a pan, which refreshes in steps and does nothing when the bar was in sight
  // already.
  refreshVisible();
  return true;
}

void TimelineScreenModel::undo() { rescheduler_.undo(); }

void TimelineScreenModel::dismissSnack() { rescheduler_.dismissSnack(); }

void TimelineScreenModel::holdSnack(bool held) { rescheduler_.holdSnack(held); }

}  // namespace vellora
