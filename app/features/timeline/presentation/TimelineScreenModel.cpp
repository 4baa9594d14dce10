#include "features/timeline/presentation/TimelineScreenModel.h"

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "core/database/AppDatabase.h"
#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "core/di/RootContainer.h"
#include "core/storage/LocaleStorage.h"
#include "core/theme/ColorMath.h"
#include "core/utils/DateExtensions.h"
#include "core/utils/DateFormats.h"
#include "core/utils/FutureCompletion.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/todo/data/TodoRepository.h"
#include "generated/AppLocalizations.h"

namespace vellora {

namespace {

using TimelineScale::kDayMs;

// A wheel notch (120 eighths of a degree) scrolls this many logical pixels.
constexpr double kPixelsPerNotch = 50;
// Rows just outside the viewport are drawn too, so that a scroll shows no gap before the next layout.
constexpr double kOverscan = 68;

QVariant ms(double value) { return QVariant(value); }

}  // namespace

TimelineScreenModel::TimelineScreenModel(QObject* parent)
    : ScopedModel(parent),
      headers_({{"key", [](const TimelineHeaderRow& r) { return QVariant(r.key); }},
                {"title", [](const TimelineHeaderRow& r) { return QVariant(r.title); }},
                {"dotColor", [](const TimelineHeaderRow& r) { return QVariant(r.color); }},
                {"hasColor", [](const TimelineHeaderRow& r) { return QVariant(r.color.isValid()); }},
                {"count", [](const TimelineHeaderRow& r) { return QVariant(r.count); }},
                {"collapsed", [](const TimelineHeaderRow& r) { return QVariant(r.collapsed); }},
                {"rowY", [](const TimelineHeaderRow& r) { return QVariant(r.y); }}}),
      bars_({{"key", [](const TimelineBarRow& r) { return QVariant(r.key); }},
             {"taskId", [](const TimelineBarRow& r) { return QVariant(qint64(r.taskId)); }},
             {"text", [](const TimelineBarRow& r) { return QVariant(r.text); }},
             {"rowY", [](const TimelineBarRow& r) { return QVariant(r.y); }},
             {"startMs", [](const TimelineBarRow& r) { return ms(r.startMs); }},
             {"endMs", [](const TimelineBarRow& r) { return ms(r.endMs); }},
             {"barColor", [](const TimelineBarRow& r) { return QVariant(r.color); }},
             {"urgent", [](const TimelineBarRow& r) { return QVariant(r.urgent); }},
             {"done", [](const TimelineBarRow& r) { return QVariant(r.done); }},
             {"dragging", [](const TimelineBarRow& r) { return QVariant(r.dragging); }}}),
      ticks_({{"ms", [](const TimelineTickRow& r) { return ms(r.ms); }},
              {"label", [](const TimelineTickRow& r) { return QVariant(r.label); }},
              {"today", [](const TimelineTickRow& r) { return QVariant(r.today); }},
              {"midnight", [](const TimelineTickRow& r) { return QVariant(r.midnight); }},
              {"bold", [](const TimelineTickRow& r) { return QVariant(r.bold); }}}) {
  startMs_ = defaultStart();
  saveTimer_.setSingleShot(true);
  saveTimer_.setInterval(kSaveDelayMs);
  connect(&saveTimer_, &QTimer::timeout, this, &TimelineScreenModel::saveZoom);
  nowTimer_.setInterval(60'000);
  connect(&nowTimer_, &QTimer::timeout, this, [this] {
    emit nowChanged();
    refreshTicks();
  });
  nowTimer_.start();
}

TimelineScreenModel::~TimelineScreenModel() = default;

void TimelineScreenModel::setClock(std::function<QDateTime()> now) {
  now_ = std::move(now);
  startMs_ = defaultStart();
  emit scaleChanged();
  emit nowChanged();
  ensureQuery();
  refreshTicks();
  refreshVisible();
}

void TimelineScreenModel::bind(ProviderScope& scope) {
  activeProject_ = scope.readShared(activeProjectProvider);
  try {
    const RootContainer& container = scope.read(dependProvider);
    todoRepository_ = container.todoRepository;
    storage_ = container.localeStorage;
    if (container.database) repository_ = std::make_unique<TimelineRepository>(*container.database);
  } catch (const std::exception& error) {
    qDebug().noquote() << "The timeline has no container in this scope:" << error.what();
  }
  connect(activeProject_.get(), &ActiveProjectNotifier::stateChanged, this, [this] {
    emit projectChanged();
    ensureQuery();
  });
  if (LocaleChanger* locale = LocaleChanger::of(this)) {
    connect(locale, &LocaleChanger::localeChanged, this, [this] {
      labelCache_.clear();
      layoutLanes();
      refreshTicks();
    });
  }
  restore();
  emit projectChanged();
  ensureQuery();
}

std::optional<std::int64_t> TimelineScreenModel::projectId() const {
  if (!activeProject_ || !activeProject_->state()) return std::nullopt;
  return activeProject_->state()->id;
}

std::shared_ptr<const AppLocalizations> TimelineScreenModel::texts() const { return LocaleChanger::textsOf(this); }

qint64 TimelineScreenModel::defaultStart() const {
  const qint64 midnight = startOfLocalDay(now_().date()).toMSecsSinceEpoch();
  switch (TimelineScale::presetOf(days_)) {
    case TimelineZoom::day:
      return midnight;
    case TimelineZoom::week:
      return midnight - 24 * 3'600'000LL;
    case TimelineZoom::month:
      return midnight - 72 * 3'600'000LL;
  }
  return midnight;
}

void TimelineScreenModel::restore() {
  if (!storage_) return;
  try {
    if (const std::optional<QString> name = storage_->getString(kGroupingKey))
      if (const std::optional<TimelineGrouping> grouping = timelineGroupingNamed(*name)) grouping_ = *grouping;
  } catch (const std::exception& error) {
    qDebug().noquote() << "Stored timeline grouping unreadable:" << error.what();
  }
  try {
    if (const std::optional<QString> text = storage_->getString(kZoomKey))
      if (const std::optional<double> days = TimelineScale::parseZoom(*text)) days_ = *days;
  } catch (const std::exception& error) {
    qDebug().noquote() << "Stored timeline zoom unreadable:" << error.what();
  }
  startMs_ = defaultStart();
  emit groupingChanged();
  emit scaleChanged();
}

void TimelineScreenModel::saveZoom() {
  saveTimer_.stop();
  if (storage_) storage_->setString(kZoomKey, TimelineScale::zoomText(days_));
}

void TimelineScreenModel::setAreaWidth(double width) {
  if (!std::isfinite(width) || width < 0 || width == width_) return;
  width_ = width;
  scaleMoved();
}

void TimelineScreenModel::setViewportHeight(double height) {
  if (!std::isfinite(height) || height < 0 || height == viewportHeight_) return;
  viewportHeight_ = height;
  scrollBy(0);
  emit viewportChanged();
  refreshVisible();
}

void TimelineScreenModel::setMobile(bool mobile) {
  if (mobile == mobile_) return;
  mobile_ = mobile;
  emit viewportChanged();
}

double TimelineScreenModel::contentHeight() const { return lanesHeight_ + (mobile_ ? 90 : 24); }

void TimelineScreenModel::setFallbackColor(const QColor& color) {
  if (color == fallbackColor_) return;
  fallbackColor_ = color;
  emit fallbackColorChanged();
  refreshVisible();
}

void TimelineScreenModel::setStart(qint64 startMs) {
  if (startMs == startMs_) return;
  startMs_ = startMs;
  scaleMoved();
}

void TimelineScreenModel::setDays(double days) {
  days_ = std::clamp(days, TimelineScale::kMinDays, TimelineScale::kMaxDays);
}

void TimelineScreenModel::scaleMoved() {
  emit scaleChanged();
  ensureQuery();
  refreshTicks();
  refreshVisible();
}

void TimelineScreenModel::pickZoom(Zoom zoom) {
  setDays(TimelineScale::daysOf(TimelineZoom(zoom)));
  startMs_ = defaultStart();
  scaleMoved();
  saveZoom();
}

void TimelineScreenModel::pageBy(int pages) { setStart(startMs_ + TimelineScale::msOf(pages * days_)); }

void TimelineScreenModel::showToday() { setStart(defaultStart()); }

void TimelineScreenModel::pan(double dx) {
  const double p = pixelsPerDay();
  if (p <= 0 || !std::isfinite(dx)) return;
  setStart(startMs_ - TimelineScale::msOf(dx / p));
}

void TimelineScreenModel::zoomBy(double factor, double x) {
  if (!std::isfinite(factor) || factor <= 0 || !std::isfinite(x) || width_ <= 0) return;
  const double n = std::clamp(days_ / factor, TimelineScale::kMinDays, TimelineScale::kMaxDays);
  if (n == days_) return;
  const qint64 anchor = startMs_ + TimelineScale::msOf(x / width_ * days_);
  days_ = n;
  startMs_ = anchor - TimelineScale::msOf(x / width_ * n);
  saveTimer_.start();
  scaleMoved();
}

void TimelineScreenModel::wheel(double pixelDx, double pixelDy, double angleDx, double angleDy, double x,
                                bool zoomKey) {
  // Positive distances scroll towards later times and lower lanes (Qt's deltas point the other way).
  const double dx = pixelDx != 0 ? -pixelDx : -angleDx / 120 * kPixelsPerNotch;
  const double dy = pixelDy != 0 ? -pixelDy : -angleDy / 120 * kPixelsPerNotch;
  if (zoomKey) {
    if (dy != 0) zoomBy(std::pow(1.002, -dy), x);
    return;
  }
  if (dx != 0) {
    pan(-dx);
    return;
  }
  scrollBy(dy);
}

void TimelineScreenModel::pinchStarted() { lastPinchScale_ = 1.0; }

void TimelineScreenModel::pinchUpdated(double scale, double x) {
  if (!std::isfinite(scale) || scale <= 0 || lastPinchScale_ <= 0) return;
  zoomBy(scale / lastPinchScale_, x);
  lastPinchScale_ = scale;
}

void TimelineScreenModel::scrollBy(double dy) {
  if (!std::isfinite(dy)) return;
  const double bottom = std::max(0.0, contentHeight() - viewportHeight_);
  const double next = std::clamp(scrollY_ + dy, 0.0, bottom);
  if (next == scrollY_) return;
  scrollY_ = next;
  emit viewportChanged();
  refreshVisible();
}

void TimelineScreenModel::pickGrouping(Grouping grouping) {
  grouping_ = TimelineGrouping(grouping);
  collapsed_.clear();
  // The bars are built anew: what they showed of earlier drags goes with them.
  previews_.clear();
  emit groupingChanged();
  relayout();
  ensureQuery();
  if (storage_) storage_->setString(kGroupingKey, timelineGroupingName(grouping_));
}

void TimelineScreenModel::toggleLane(const QString& key) {
  if (!collapsed_.remove(key)) collapsed_.insert(key);
  layoutLanes();
}

void TimelineScreenModel::ensureQuery() {
  const std::optional<std::int64_t> project = projectId();
  if (!project) return;
  const int d = TimelineScale::bucketDays(days_);
  const auto f = qint64(std::floor(double(startMs_) / double(kDayMs) / d));
  // The bucket size is part of the key: a zoom across a power of two whose new bucket starts on the same day
  // still needs the wider window.
  const QueryKey key{d, d * f, *project, grouping_ == TimelineGrouping::projects};
  if (key == queryKey_) return;
  queryKey_ = key;
  ++queryCount_;
  watch_.reset();
  if (!repository_) return;
  const QDateTime from = QDateTime::fromMSecsSinceEpoch(d * (f - 1) * kDayMs);
  const QDateTime to = QDateTime::fromMSecsSinceEpoch(d * (f + 2) * kDayMs);
  watch_ = repository_->watch(std::get<3>(key), from, *project, to);
  TimelineRepository::TimelineWatch* watch = watch_.get();
  connect(watch, &WatchBase::resultReady, this, [this, watch] {
    if (watch == watch_.get() && watch->value()) applyData(*watch->value());
  });
  // The page keeps the last data it had.
  connect(watch, &WatchBase::errorOccurred, this,
          [](const QString& message) { qDebug().noquote() << "Timeline query failed:" << message; });
}

void TimelineScreenModel::applyData(TimelineData data) {
  // A preview lasts until its task changes (its write read back, or another change) or leaves the window.
  for (auto it = previews_.begin(); it != previews_.end();) {
    const auto found =
        std::find_if(data.todos.begin(), data.todos.end(), [&](const Todo& todo) { return todo.id == it.key(); });
    const bool dragged = drag_ && drag_->task.id == it.key();
    if (!dragged && (found == data.todos.end() || !(*found == it->task)))
      it = previews_.erase(it);
    else
      ++it;
  }
  data_ = std::move(data);
  relayout();
  emit dataChanged();
}

void TimelineScreenModel::relayout() {
  if (!data_) return;
  lanes_ = buildLanes(*data_, grouping_);
  // Each project's last status (statuses arrive by ascending id) marks its tasks as done.
  std::map<std::optional<std::int64_t>, std::int64_t> lastOfProject;
  for (const TodoStatusData& status : data_->statuses) lastOfProject[status.projectId] = status.id;
  doneStatusIds_.clear();
  for (const auto& [project, id] : lastOfProject) doneStatusIds_.insert(id);
  layoutLanes();
}

void TimelineScreenModel::layoutLanes() {
  layout_.clear();
  layout_.reserve(lanes_.size());
  double y = 0;
  for (const TimelineLane& lane : lanes_) {
    LaneLayout entry{
        .key = lane.key.text(), .title = laneTitle(lane), .color = laneColor(lane.key), .count = lane.count(), .y = y};
    y += kHeaderHeight;
    if (!collapsed_.contains(entry.key)) {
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
    layout_.push_back(std::move(entry));
  }
  lanesHeight_ = y;
  scrollBy(0);
  emit viewportChanged();
  refreshVisible();
}

void TimelineScreenModel::refreshVisible() {
  const double top = scrollY_ - kOverscan;
  const double bottom = scrollY_ + viewportHeight_ + kOverscan;
  const qint64 spanStart = startMs_;
  const qint64 spanEnd = startMs_ + TimelineScale::msOf(days_);
  std::vector<TimelineHeaderRow> headers;
  std::vector<TimelineBarRow> bars;
  for (const LaneLayout& lane : layout_) {
    const bool collapsed = collapsed_.contains(lane.key);
    const double laneBottom =
        lane.y + kHeaderHeight + (collapsed ? 0 : double(lane.rows.size()) * kRowHeight + 2 * kBandPadding);
    if (laneBottom < top) continue;
    if (lane.y > bottom) break;
    if (lane.y + kHeaderHeight >= top)
      headers.push_back({.key = lane.key,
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
          std::upper_bound(row.endsSoFar.begin(), row.endsSoFar.end(), spanStart) - row.endsSoFar.begin();
      const auto end = std::lower_bound(row.starts.begin(), row.starts.end(), spanEnd) - row.starts.begin();
      for (auto i = begin; i < end; ++i) {
        const Todo& todo = (*row.todos)[std::size_t(i)];
        const auto [start, finish] = shownTimes(todo);
        const bool dragged = drag_ && drag_->task.id == todo.id;
        // The drawn times decide (a preview may have moved the bar into or out of view).
        if (!(start.toMSecsSinceEpoch() < spanEnd && finish.toMSecsSinceEpoch() > spanStart) && !dragged) continue;
        bars.push_back({.key = lane.key + u'/' + QString::number(todo.id),
                        .taskId = todo.id,
                        .text = dragged && drag_->preview ? barDates(start, finish) : todo.title,
                        .y = bandTop + double(r) * kRowHeight,
                        .startMs = double(start.toMSecsSinceEpoch()),
                        .endMs = double(finish.toMSecsSinceEpoch()),
                        .color = barColor(todo),
                        .urgent = todo.isUrgent,
                        .done = todo.statusId && doneStatusIds_.contains(*todo.statusId),
                        .dragging = dragged});
      }
    }
  }
  headers_.setRows(std::move(headers));
  bars_.setRows(std::move(bars));
}

void TimelineScreenModel::refreshTicks() {
  const double p = pixelsPerDay();
  std::vector<TimelineTickRow> rows;
  if (p > 0) {
    const QDate today = now_().date();
    for (const TimelineScale::Tick& tick : TimelineScale::ticks(QDateTime::fromMSecsSinceEpoch(startMs_),
                                                                QDateTime::fromMSecsSinceEpoch(qint64(endMs())), p)) {
      const qint64 at = tick.time.toMSecsSinceEpoch();
      QString& label = labelCache_[{at, int(tick.label)}];
      if (label.isEmpty()) {
        const char* skeleton = tick.label == TimelineScale::TickLabel::hourMinute ? "Hm"
                               : tick.label == TimelineScale::TickLabel::monthDay ? "MMMd"
                                                                                  : "E d";
        label = DateFormats::format(tick.time, QString::fromLatin1(skeleton));
      }
      const bool isToday = tick.time.date() == today;
      rows.push_back({.ms = double(at),
                      .label = label,
                      .today = isToday,
                      .midnight = tick.midnight,
                      .bold = isToday && tick.label != TimelineScale::TickLabel::hourMinute});
    }
  }
  if (labelCache_.size() > 2000) labelCache_.clear();
  ticks_.setRows(std::move(rows));
}

QString TimelineScreenModel::barDates(const QDateTime& start, const QDateTime& end) const {
  const bool withTime = pixelsPerDay() >= 90;
  const auto write = [withTime](const QDateTime& at) {
    QString text = DateFormats::format(at, QStringLiteral("MMMd"));
    if (withTime) text += u' ' + DateFormats::format(at, QStringLiteral("Hm"));
    return text;
  };
  return write(start) + QStringLiteral(" – ") + write(end);
}

std::pair<QDateTime, QDateTime> TimelineScreenModel::shownTimes(const Todo& todo) const {
  if (drag_ && drag_->task.id == todo.id) {
    if (drag_->preview) return *drag_->preview;
    return {drag_->baseStart, drag_->baseEnd};
  }
  if (const auto found = previews_.constFind(todo.id); found != previews_.cend()) return {found->start, found->end};
  return {todo.startedAt, todo.completedAt};
}

const Todo* TimelineScreenModel::findTask(std::int64_t id) const {
  if (!data_) return nullptr;
  const auto found =
      std::find_if(data_->todos.begin(), data_->todos.end(), [id](const Todo& todo) { return todo.id == id; });
  return found == data_->todos.end() ? nullptr : &*found;
}

QString TimelineScreenModel::laneTitle(const TimelineLane& lane) const {
  const auto t = texts();
  const LaneKey& key = lane.key;
  if (key.kind == u"goal") {
    if (!key.id) return t->timelineNoGoal();
    const auto goal =
        std::find_if(data_->goals.begin(), data_->goals.end(), [&](const Goal& g) { return g.id == *key.id; });
    if (goal != data_->goals.end() && goal->title && !goal->title->isEmpty()) return *goal->title;
    // Untitled: the title of the task that ends last (a later one wins a tie).
    const Todo* finish = nullptr;
    for (const auto& row : lane.rows)
      for (const Todo& todo : row)
        if (finish == nullptr || todo.completedAt >= finish->completedAt) finish = &todo;
    return finish ? finish->title : QString();
  }
  if (key.kind == u"status") {
    if (!key.id) return t->timelineNoStatus();
    for (const TodoStatusData& status : data_->statuses)
      if (status.id == *key.id) return status.name;
    return {};
  }
  if (key.kind == u"urgent") return t->urgent();
  if (key.kind == u"priority") {
    switch (TodoPriority(key.id.value_or(0))) {
      case TodoPriority::high:
        return t->high();
      case TodoPriority::medium:
        return t->medium();
      case TodoPriority::low:
        return t->low();
    }
  }
  if (key.kind == u"project") {
    for (const Project& project : data_->projects)
      if (key.id && project.id == *key.id) return project.name;
    return QStringLiteral("—");
  }
  return t->timelineAll();
}

QColor TimelineScreenModel::laneColor(const LaneKey& key) const {
  if (key.kind == u"status" && key.id) {
    for (const TodoStatusData& status : data_->statuses)
      if (status.id == *key.id) return argb(QRgb(status.color));
    return {};
  }
  if (key.kind == u"urgent") return argb(0xFFF44336);
  if (key.kind == u"priority") {
    switch (TodoPriority(key.id.value_or(0))) {
      case TodoPriority::high:
        return argb(0xFFF44336);
      case TodoPriority::medium:
        return argb(0xFFFF9800);
      case TodoPriority::low:
        return argb(0xFF4CAF50);
    }
  }
  if (key.kind == u"goal" && key.id) return argb(0xFF2FA866);
  return {};
}

QColor TimelineScreenModel::barColor(const Todo& todo) const {
  if (data_ && todo.statusId) {
    for (const TodoStatusData& status : data_->statuses)
      if (status.id == *todo.statusId) return argb(QRgb(status.color));
  }
  return fallbackColor_;
}

bool TimelineScreenModel::resizeCursorAt(double x, double width) const {
  return TimelineScale::resizeCursorAt(x, width);
}

QString TimelineScreenModel::tooltipOf(qint64 taskId) const {
  const Todo* todo = findTask(taskId);
  if (todo == nullptr) return {};
  const auto [start, end] = shownTimes(*todo);
  return todo->title + u'\n' + barDates(start, end);
}

void TimelineScreenModel::beginDrag(qint64 taskId, double x, double width, bool touch) {
  const Todo* todo = findTask(taskId);
  if (todo == nullptr || !std::isfinite(x) || !std::isfinite(width)) return;
  // A drag started before the previous one's write was read back goes on from where that one left the bar.
  const auto [start, end] = shownTimes(*todo);
  drag_ = Drag{.task = *todo, .edge = TimelineScale::grabEdge(x, width, touch), .baseStart = start, .baseEnd = end};
  if (touch) emit hapticFeedback(MediumImpact);
  emit dragChanged();
  refreshVisible();
}

void TimelineScreenModel::updateDrag(double dx) {
  if (!drag_ || !std::isfinite(dx)) return;
  const double p = pixelsPerDay();
  const std::chrono::milliseconds delta = snapDelta(TimelineScale::dragStep(p), dx, p);
  drag_->preview = applyDrag(drag_->baseStart, drag_->baseEnd, delta, drag_->edge);
  refreshVisible();
}

void TimelineScreenModel::endDrag() {
  if (!drag_) return;
  const Drag drag = *std::exchange(drag_, std::nullopt);
  emit dragChanged();
  if (drag.preview && (drag.preview->first != drag.baseStart || drag.preview->second != drag.baseEnd)) {
    previews_.insert(drag.task.id, {drag.preview->first, drag.preview->second, drag.task});
    reschedule(drag.task, drag.baseStart, drag.baseEnd, drag.preview->first, drag.preview->second);
  }
  refreshVisible();
}

void TimelineScreenModel::cancelDrag() {
  if (!drag_) return;
  drag_.reset();
  emit dragChanged();
  refreshVisible();
}

void TimelineScreenModel::reschedule(const Todo& task, const QDateTime& beforeStart, const QDateTime& beforeEnd,
                                     const QDateTime& start, const QDateTime& end) {
  if (!todoRepository_) return;
  const int serial = ++rescheduleSerial_;
  const std::int64_t id = task.id;
  whenFinished(this, todoRepository_->rescheduleTodo(id, start, end),
               [this, serial, id, beforeStart, beforeEnd, start, end](QFuture<Todo> done) {
                 try {
                   finishedValue(std::move(done));
                 } catch (const std::exception& error) {
                   qDebug().noquote() << "Reschedule of task" << id << "failed:" << error.what();
                   // The bar goes back to the stored times, unless a newer drag has moved it since.
                   if (const auto found = previews_.constFind(id);
                       found != previews_.cend() && found->start == start && found->end == end)
                     previews_.remove(id);
                   refreshVisible();
                   if (serial == rescheduleSerial_) showSnack({texts()->todoSaveFailed(), std::nullopt});
                   return;
                 }
                 emit hapticFeedback(SelectionClick);
                 if (serial == rescheduleSerial_)
                   showSnack({texts()->timelineMoved(), Undo{id, beforeStart, beforeEnd}});
               });
}

void TimelineScreenModel::showSnack(Snack snack) {
  snack_ = std::move(snack);
  emit snackChanged();
}

void TimelineScreenModel::undo() {
  if (!snack_ || !snack_->undo) return;
  const Undo undo = *snack_->undo;
  snack_.reset();
  emit snackChanged();
  if (!todoRepository_) return;
  whenFinished(this, todoRepository_->rescheduleTodo(undo.taskId, undo.start, undo.end),
               [id = undo.taskId](QFuture<Todo> done) {
                 try {
                   finishedValue(std::move(done));
                 } catch (const std::exception& error) {
                   qDebug().noquote() << "Undo of task" << id << "failed:" << error.what();
                 }
               });
}

void TimelineScreenModel::dismissSnack() {
  if (!snack_) return;
  snack_.reset();
  emit snackChanged();
}

}  // namespace vellora
