#include "features/home/presentation/HomeScreenModel.h"

#include <QLocale>
#include <QSet>
#include <algorithm>

#include "core/di/ProviderScope.h"
#include "core/theme/ColorMath.h"
#include "core/utils/DateExtensions.h"
#include "core/utils/DateFormats.h"
#include "core/utils/StringExtensions.h"
#include "features/home/presentation/MonthGeometry.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/todo/notifiers/TodoProviders.h"

namespace vellora {

namespace {

// A loaded task is marked on the days it covers, as far as a month page next to the window reaches; further
// days show nothing until their own window is fetched.
constexpr qint64 kIndexedDaysBeyondWindow = 42;

}  // namespace

HomeScreenModel::HomeScreenModel(QObject* parent) : ScopedModel(parent) {
  setClock(now_);
  connect(&statuses_, &ActiveStatuses::changed, this, [this] {
    dayRows_.setStatuses(statuses_.statuses());
    emit cellsChanged();
  });
}

void HomeScreenModel::setClock(std::function<QDateTime()> now) {
  now_ = std::move(now);
  currentMonth_ = now_();
  page_ = MonthGeometry::pageIndexOf(currentMonth_.date());
  pageCount_ = MonthGeometry::pageCount();
}

void HomeScreenModel::bind(ProviderScope& scope) {
  range_ = scope.readShared(todoFromDayNotifierProvider);
  activeProject_ = scope.readShared(activeProjectProvider);
  statuses_.bind(scope);
  connect(range_.get(), &TodoFromDayNotifier::patched, this, &HomeScreenModel::followPatch);
  connect(range_.get(), &StateNotifier::stateChanged, this, &HomeScreenModel::followRange);
  // A project chosen later, or the stored one restored after the first frame at start-up, is fetched for then.
  connect(activeProject_.get(), &ActiveProjectNotifier::stateChanged, this, [this] {
    if (!activeProjectId()) return;
    if (activeProjectId() != fetchedProject_)
      fetch(currentMonth_);
    else if (!followsRange_)
      followRange();  // the window read ahead for the project being restored, which is now the active one
  });
  // The month's name follows the language switch, which sets the formatting locale.
  if (LocaleChanger* locale = LocaleChanger::of(this))
    connect(locale, &LocaleChanger::localeChanged, this, &HomeScreenModel::currentMonthChanged);
  followRange();
  // The window is read while the page is still being built and drawn for the first time, so its tasks are in
  // about when the first frame is; at start-up, while the stored project is being found, already its tasks
  // (shown once it is the active one; should it be gone, the project chosen instead is fetched for).
  if (projectToFetch()) fetch(currentMonth_);
  afterFirstFrame([this] {
    if (projectToFetch() != fetchedProject_) fetch(currentMonth_);
  });
}

std::optional<std::int64_t> HomeScreenModel::activeProjectId() const {
  return activeProject_ ? activeProject_->activeId() : std::nullopt;
}

std::optional<std::int64_t> HomeScreenModel::projectToFetch() const {
  if (activeProject_ && activeProject_->restoring()) return activeProject_->restoringId();
  return activeProjectId();
}

void HomeScreenModel::fetch(const QDateTime& anchor) {
  const std::optional<std::int64_t> projectId = projectToFetch();
  if (!range_ || !projectId) return;
  fetchedProject_ = projectId;
  QDateTime from = anchor.addSecs(-kWindowSeconds);
  QDateTime to = anchor.addSecs(kWindowSeconds);
  // Paged or picked far from the selected day, the window still holds it (the repository takes whole days).
  if (selected_.isValid() && selected_ < from.date()) from = startOfLocalDay(selected_);
  if (selected_.isValid() && selected_ > to.date()) to = startOfLocalDay(selected_);
  range_->fetch(from, to, *projectId);
}

void HomeScreenModel::followRange() {
  // A patch the page has followed already needs no look at the whole range.
  if (std::exchange(patchFollowed_, false)) return;
  const TodoFromDayState& state = range_->state();
  if (const auto* loaded = std::get_if<TodoFromDayLoadedState>(&state)) {
    // A window of another project (a previous page's, before this one fetched) is not this page's.
    if (loaded->projectId != activeProjectId()) {
      followsRange_ = false;
      return;
    }
    const QDate first = loaded->from.date().addDays(-kIndexedDaysBeyondWindow);
    const QDate last = loaded->to.date().addDays(kIndexedDaysBeyondWindow);
    // A window of the project shown follows on from the one shown (a page further, a re-read after a change):
    // only the tasks that differ are copied and indexed again.
    if (loaded_ && error_.isEmpty() && shownProject_ == loaded->projectId && firstIndexed_.isValid())
      followWindow(loaded->todos, first, last);
    else
      showWindow(loaded->todos, first, last);
    shownProject_ = loaded->projectId;
    followsRange_ = true;
    loaded_ = true;
    error_.clear();
  } else if (const auto* error = std::get_if<TodoFromDayErrorState>(&state)) {
    shown_.clear();
    days_.clear();
    firstIndexed_ = lastIndexed_ = QDate();
    followsRange_ = false;
    loaded_ = true;
    error_ = error->message;
  } else {
    // Initial or loading: what was loaded stays until the answer.
    followsRange_ = false;
    return;
  }
  emit cellsChanged();
  refreshDay();
}

template <class Visit>
void HomeScreenModel::forEachDayOf(const Todo& todo, const QDate& from, const QDate& to, Visit visit) {
  const QDate start = todo.startedAt.toLocalTime().date();
  const QDate end = todo.completedAt.toLocalTime().date();
  // A task touches the days from its start's to its end's (TodoFromDayNotifier::touchesDay); one that ends before
  // it starts touches those two days alone.
  if (end < start) {
    if (start >= from && start <= to) visit(start);
    if (end >= from && end <= to) visit(end);
    return;
  }
  for (QDate day = std::max(start, from); day <= std::min(end, to); day = day.addDays(1)) visit(day);
}

void HomeScreenModel::indexTodo(const Todo& todo, const QDate& from, const QDate& to) {
  forEachDayOf(todo, from, to, [&](const QDate& day) {
    std::vector<std::int64_t>& ids = days_[day];
    const auto at = std::lower_bound(ids.begin(), ids.end(), todo.id);
    if (at == ids.end() || *at != todo.id) ids.insert(at, todo.id);
  });
}

void HomeScreenModel::unindexTodo(const Todo& todo) {
  forEachDayOf(todo, firstIndexed_, lastIndexed_, [&](const QDate& day) {
    auto found = days_.find(day);
    if (found == days_.end()) return;
    std::erase(found.value(), todo.id);
    if (found.value().empty()) days_.erase(found);
  });
}

void HomeScreenModel::showWindow(const std::vector<Todo>& todos, const QDate& first, const QDate& last) {
  shown_ = todos;
  firstIndexed_ = first;
  lastIndexed_ = last;
  days_.clear();
  // shown_ is in ascending id, so each day's ids are too.
  for (const Todo& todo : shown_)
    forEachDayOf(todo, first, last, [&](const QDate& day) {
      std::vector<std::int64_t>& ids = days_[day];
      if (ids.empty() || ids.back() != todo.id) ids.push_back(todo.id);
    });
}

void HomeScreenModel::followWindow(const std::vector<Todo>& todos, const QDate& first, const QDate& last) {
  const QDate oldFirst = firstIndexed_;
  const QDate oldLast = lastIndexed_;
  // The days that left the span go; the tasks that stay are indexed on the days that came into it.
  for (auto day = days_.begin(); day != days_.end();) {
    if (day.key() < first || day.key() > last)
      day = days_.erase(day);
    else
      ++day;
  }
  firstIndexed_ = first;
  lastIndexed_ = last;
  const auto indexNewDays = [&](const Todo& todo) {
    if (first < oldFirst) indexTodo(todo, first, std::min(oldFirst.addDays(-1), last));
    if (last > oldLast) indexTodo(todo, std::max(oldLast.addDays(1), first), last);
  };
  // Both lists are in ascending id: one pass pairs them.
  std::vector<Todo> next;
  next.reserve(todos.size());
  auto old = shown_.begin();
  for (const Todo& todo : todos) {
    while (old != shown_.end() && old->id < todo.id) unindexTodo(*old++);
    if (old != shown_.end() && old->id == todo.id) {
      if (*old == todo) {
        indexNewDays(*old);
        next.push_back(std::move(*old++));
        continue;
      }
      unindexTodo(*old++);
    }
    indexTodo(todo, first, last);
    next.push_back(todo);
  }
  while (old != shown_.end()) unindexTodo(*old++);
  shown_ = std::move(next);
}

void HomeScreenModel::followPatch(const std::vector<TodoFromDayChange>& changes) {
  if (!followsRange_) return;
  patchFollowed_ = true;
  TodoFromDayNotifier::apply(shown_, changes);
  QSet<QDate> touched;
  for (const TodoFromDayChange& change : changes) {
    const auto touch = [&touched](const QDate& day) { touched.insert(day); };
    if (change.before) {
      forEachDayOf(*change.before, firstIndexed_, lastIndexed_, touch);
      unindexTodo(*change.before);
    }
    if (change.after) {
      forEachDayOf(*change.after, firstIndexed_, lastIndexed_, touch);
      indexTodo(*change.after, firstIndexed_, lastIndexed_);
    }
  }
  if (touched.isEmpty()) return;
  emit daysChanged(QList<QDate>(touched.begin(), touched.end()));
  if (touched.contains(listedDay())) refreshDay();
}

QDate HomeScreenModel::listedDay() const { return selected_.isValid() ? selected_ : now_().date(); }

void HomeScreenModel::refreshDay() {
  const QDate day = listedDay();
  std::vector<Todo> todos;
  if (day >= firstIndexed_ && day <= lastIndexed_) {
    if (const std::vector<std::int64_t>* ids = tasksOf(day))
      for (std::int64_t id : *ids)
        if (const Todo* todo = shownTodo(id)) todos.push_back(*todo);
  } else {
    // Beyond the indexed days only a scan finds the loaded tasks that reach so far.
    for (const Todo& todo : shown_)
      if (TodoFromDayNotifier::touchesDay(todo.startedAt, todo.completedAt, day)) todos.push_back(todo);
  }
  dayRows_.showTodos(std::move(todos));
  emit dayChanged();
}

const Todo* HomeScreenModel::shownTodo(std::int64_t id) const {
  const auto at = std::lower_bound(shown_.begin(), shown_.end(), id,
                                   [](const Todo& todo, std::int64_t key) { return todo.id < key; });
  return at != shown_.end() && at->id == id ? &*at : nullptr;
}

LoadStatus::Status HomeScreenModel::status() const {
  if (!error_.isEmpty()) return LoadStatus::Error;
  return loaded_ ? LoadStatus::Loaded : LoadStatus::Loading;
}

const std::vector<std::int64_t>* HomeScreenModel::tasksOf(const QDate& day) const {
  const auto found = days_.constFind(day);
  return found == days_.cend() ? nullptr : &found.value();
}

QColor HomeScreenModel::colorOf(const Todo& todo) const {
  const std::vector<TodoStatusData>& statuses = statuses_.statuses();
  const auto status = std::find_if(statuses.begin(), statuses.end(),
                                   [&](const TodoStatusData& s) { return todo.statusId && s.id == *todo.statusId; });
  return status == statuses.end() ? fallbackColor_ : argb(QRgb(status->color));
}

void HomeScreenModel::setFallbackColor(const QColor& color) {
  if (color == fallbackColor_) return;
  fallbackColor_ = color;
  emit fallbackColorChanged();
  emit cellsChanged();
}

void HomeScreenModel::selectDate(const QDate& day) {
  if (!day.isValid()) return;
  if (day != selected_) {
    selected_ = day;
    emit selectionChanged();
    emit cellsChanged();
  }
  refreshDay();
}

void HomeScreenModel::focusMonth() {
  const QDate month = MonthGeometry::monthOfPage(page_);
  const auto shown = [&](const QDate& day) {
    return day.isValid() && day.year() == month.year() && day.month() == month.month();
  };
  if (shown(keyDay_)) return;
  keyDay_ = shown(selected_) ? selected_ : shown(today()) ? today() : month;
  emit keyDayChanged();
}

void HomeScreenModel::setKeyDay(const QDate& day) {
  if (day == keyDay_) return;
  keyDay_ = day;
  emit keyDayChanged();
}

bool HomeScreenModel::moveKeyDay(int days) {
  if (!keyDay_.isValid()) focusMonth();
  const QDate next = keyDay_.addDays(days);
  const int page = MonthGeometry::pageIndexOf(next);
  if (page < 0 || page >= pageCount_) return false;
  keyDay_ = next;
  emit keyDayChanged();
  if (page == page_) return false;
  showPage(page);
  return true;
}

void HomeScreenModel::onMonthChanged(const QDateTime& month) {
  currentMonth_ = month;
  emit currentMonthChanged();
  fetch(month);
}

void HomeScreenModel::showPage(int page) {
  page = std::clamp(page, 0, pageCount_ - 1);
  if (page == page_) return;
  page_ = page;
  emit pageChanged();
  // The keyboard's day goes with the page (a chevron, a swipe, Today), so that the ring stays in view; before the
  // grid's first focus there is none.
  if (keyDay_.isValid()) focusMonth();
  onMonthChanged(startOfLocalDay(MonthGeometry::monthOfPage(page)));
}

void HomeScreenModel::toPageByDateTime(const QDateTime& date) { showPage(MonthGeometry::pageIndexOf(date.date())); }

void HomeScreenModel::tapToday() { toPageByDateTime(now_()); }

QDateTime HomeScreenModel::pickerInitialDate() const {
  return selected_.isValid() ? startOfLocalDay(selected_) : currentMonth_;
}

void HomeScreenModel::monthPicked(const QVariant& result) {
  if (!result.isValid() || result.isNull() || !result.canConvert<QDateTime>()) return;
  const QDateTime picked = result.toDateTime().toLocalTime();
  if (!picked.isValid()) return;
  // Selected first, so the window around the picked day is not widened towards the previous selection. The
  // keyboard goes on from the picked day.
  selectDate(picked.date());
  setKeyDay(picked.date());
  onMonthChanged(picked);
  toPageByDateTime(picked);
}

QVariantMap HomeScreenModel::createArguments() const {
  if (!selected_.isValid()) return {};
  return {{QStringLiteral("selectedDate"), QDateTime(selected_, QTime(13, 0), Qt::LocalTime)}};
}

// A heading names the month on its own: the standalone form ("LLLL"), which in Russian, Kazakh and others is not
// the form a date uses ("декабрь", not "декабря").
QString HomeScreenModel::monthTitle() const {
  return StringExtensions::capitalize(DateFormats::formatPattern(currentMonth_, QStringLiteral("LLLL")));
}

QString HomeScreenModel::monthYearTitle() const {
  return StringExtensions::capitalize(DateFormats::formatPattern(currentMonth_, QStringLiteral("LLLL yyyy")));
}

QString HomeScreenModel::yearText() const { return QLocale().toString(currentMonth_.date(), QStringLiteral("yyyy")); }

int HomeScreenModel::currentWeeks() const { return MonthGeometry::weeksInMonth(currentMonth_.date()); }

}  // namespace vellora
