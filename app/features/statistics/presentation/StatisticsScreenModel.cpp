/*
 * Runs the yearly heat map screen: it creates a task list of its own, hands it to the heat map and
 * starts the year scroller. Binding connects the list before anything is loaded; loading then
 * waits for the first frame and, if need be, for the stored project to be restored. The scroller
 * starts apart from that chain, because it depends on the sizes of the views and not on the tasks.
 */
#include "features/statistics/presentation/StatisticsScreenModel.h"

#include <QPointer>

#include "core/analytics/Analytics.h"
#include "core/di/ProviderScope.h"
#include "core/di/StatusOf.h"
#include "core/utils/DateExtensions.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/statistics/presentation/HeatMapColor.h"
#include "features/todo/notifiers/TodoProviders.h"

namespace vellora {

namespace {

// The list runs this many years past the current one.
constexpr int kYearsAhead = 3;

}  // namespace

StatisticsScreenModel::StatisticsScreenModel(QObject* parent)
    : StatisticsScreenModel(
          analytics(), [] { return QDate::currentDate(); }, parent) {}

// The synchroniser's last year comes from today_, so today_ must stay declared before
// synchronizer_ in the class: members are initialised in declaration order. A clock in 2025 gives
// 2028.
StatisticsScreenModel::StatisticsScreenModel(BaseAnalytics& analytics, std::function<QDate()> today, QObject* parent)
    : ScopedModel(parent),
      analytics_(analytics),
      today_(std::move(today)),
      synchronizer_(today_().year() + kYearsAhead) {}

StatisticsScreenModel::~StatisticsScreenModel() = default;

void StatisticsScreenModel::setInitialDate(const QDateTime& date) {
  if (date == initialDate_) return;
  initialDate_ = date;
  emit initialDateChanged();
}

int StatisticsScreenModel::initialYear() const {
  // The year is taken in local time, since an instant late on 31 December in UTC can already lie
  // in the next year locally.
  return initialDate_.isValid() ? initialDate_.toLocalTime().date().year() : today_().year();
}

LoadStatus::Status StatisticsScreenModel::status() const {
  return statusOf<LoadStatus::Status, TodoListLoadingState, TodoListLoadedState, TodoListErrorState>(list_.get());
}

QColor StatisticsScreenModel::heatColor() const { return QColor::fromRgba(kHeatMapColor); }

QDateTime StatisticsScreenModel::dayAt(int year, int month, int day) const {
  return startOfLocalDay(QDate(year, month, day));
}

void StatisticsScreenModel::bind(ProviderScope& scope) {
  analytics_.logEvent(QStringLiteral("statistics_screen_opened"));
  if (!repository_) repository_ = findTodoRepository(scope);
  // Without a repository no list is made and no load is scheduled, which is why loadProject can
  // use list_ without a null check.
  if (!repository_) return;
  list_ = std::make_unique<TodoListNotifier>(*repository_);
  connect(list_.get(), &StateNotifier::stateChanged, this, &StatisticsScreenModel::listChanged);
  heatMap_.setList(list_.get());
  // The scope is held through a QPointer because it may be destroyed before the first frame; then
  // nothing is loaded.
  afterFirstFrame([this, target = QPointer<ProviderScope>(&scope)] {
    if (target) load(*target);
  });
}

void StatisticsScreenModel::load(ProviderScope& scope) {
  // Kept in a member because loadProject may run from the gate's callback after this method has
  // returned.
  activeProject_ = scope.readShared(activeProjectProvider);
  // Opened while start-up still looks for the stored project, the screen waits for it rather than showing nothing.
  restoreGate_.bind(*activeProject_, *this, [this] { loadProject(); });
  if (restoreGate_.letsLoad()) loadProject();
}

void StatisticsScreenModel::loadProject() {
  // The project is read once: the screen shows the tasks of the project that was active when it opened.
  if (const std::optional<std::int64_t> projectId = activeProject_->activeId())
    list_->loadTodos(GetAllTodosParams{.projectId = projectId});
}

void StatisticsScreenModel::viewsReady() { synchronizer_.start(initialYear()); }

}  // namespace vellora
