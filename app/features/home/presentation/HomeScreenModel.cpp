#include "features/home/presentation/HomeScreenModel.h"

#include <QLocale>
#include <algorithm>

#include "core/di/ProviderScope.h"
#include "core/theme/ColorMath.h"
#include "core/utils/DateExtensions.h"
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
  pageCount_ = MonthGeometry::pageCount(currentMonth_.date());
}

void HomeScreenModel::bind(ProviderScope& scope) {
  range_ = scope.readShared(todoFromDayNotifierProvider);
  activeProject_ = scope.readShared(activeProjectProvider);
  statuses_.bind(scope);
  connect(range_.get(), &StateNotifier::stateChanged, this, &HomeScreenModel::followRange);
  // The stored project is restored after the first frame at start-up: its window is fetched then.
  connect(activeProject_.get(), &ActiveProjectNotifier::stateChanged, this, [this] {
    if (activeProjectId() && activeProjectId() != fetchedProject_) fetch(currentMonth_);
  });
  // The month's name follows the language switch, which sets the formatting locale.
  if (LocaleChanger* locale = LocaleChanger::of(this))
    connect(locale, &LocaleChanger::localeChanged, this, &HomeScreenModel::currentMonthChanged);
  followRange();
  afterFirstFrame([this] { fetch(currentMonth_); });
}

std::optional<std::int64_t> HomeScreenModel::activeProjectId() const {
  return activeProject_ ? activeProject_->activeId() : std::nullopt;
}

void HomeScreenModel::fetch(const QDateTime& anchor) {
  const std::optional<std::int64_t> projectId = activeProjectId();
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
  const TodoFromDayState& state = range_->state();
  if (const auto* loaded = std::get_if<TodoFromDayLoadedState>(&state)) {
    // A window of another project (a previous page's, before this one fetched) is not this page's.
    if (loaded->projectId != activeProjectId()) return;
    shown_ = loaded->todos;
    loaded_ = true;
    error_.clear();
    indexDays();
  } else if (const auto* error = std::get_if<TodoFromDayErrorState>(&state)) {
    shown_.clear();
    days_.clear();
    loaded_ = true;
    error_ = error->message;
  } else {
    // Initial or loading: what was loaded stays until the answer.
    return;
  }
  emit cellsChanged();
  refreshDay();
}

void HomeScreenModel::indexDays() {
  days_.clear();
  const auto* loaded = std::get_if<TodoFromDayLoadedState>(&range_->state());
  const QDate first = loaded->from.date().addDays(-kIndexedDaysBeyondWindow);
  const QDate last = loaded->to.date().addDays(kIndexedDaysBeyondWindow);
  for (int i = 0; i < int(shown_.size()); ++i) {
    const QDate start = shown_[std::size_t(i)].startedAt.date();
    const QDate end = shown_[std::size_t(i)].completedAt.date();
    // A task touches the days from its start's to its end's (TodoFromDayNotifier::touchesDay); one that ends
    // before it starts touches those two days alone.
    if (end < start) {
      days_[start].push_back(i);
      days_[end].push_back(i);
      continue;
    }
    for (QDate day = std::max(start, first); day <= std::min(end, last); day = day.addDays(1)) days_[day].push_back(i);
  }
}

void HomeScreenModel::refreshDay() {
  const QDate day = selected_.isValid() ? selected_ : now_().date();
  std::vector<Todo> todos;
  for (const Todo& todo : shown_)
    if (TodoFromDayNotifier::touchesDay(todo.startedAt, todo.completedAt, day)) todos.push_back(todo);
  dayRows_.showTodos(std::move(todos));
  emit dayChanged();
}

LoadStatus::Status HomeScreenModel::status() const {
  if (!error_.isEmpty()) return LoadStatus::Error;
  return loaded_ ? LoadStatus::Loaded : LoadStatus::Loading;
}

const std::vector<int>* HomeScreenModel::tasksOf(const QDate& day) const {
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
  // Selected first, so the window around the picked day is not widened towards the previous selection.
  selectDate(picked.date());
  onMonthChanged(picked);
  toPageByDateTime(picked);
}

QVariantMap HomeScreenModel::createArguments() const {
  if (!selected_.isValid()) return {};
  return {{QStringLiteral("selectedDate"), QDateTime(selected_, QTime(13, 0), Qt::LocalTime)}};
}

QString HomeScreenModel::monthTitle() const {
  return StringExtensions::capitalize(QLocale().toString(currentMonth_.date(), QStringLiteral("MMMM")));
}

QString HomeScreenModel::monthYearTitle() const {
  return StringExtensions::capitalize(QLocale().toString(currentMonth_.date(), QStringLiteral("MMMM yyyy")));
}

QString HomeScreenModel::yearText() const { return QLocale().toString(currentMonth_.date(), QStringLiteral("yyyy")); }

int HomeScreenModel::currentWeeks() const { return MonthGeometry::weeksInMonth(currentMonth_.date()); }

}  // namespace vellora
