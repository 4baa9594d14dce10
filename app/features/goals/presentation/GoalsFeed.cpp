#include "features/goals/presentation/GoalsFeed.h"

#include <algorithm>

#include "core/database/AppDatabase.h"
#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "features/goals/GoalsLogging.h"
#include "features/project/notifiers/ProjectProviders.h"

namespace vellora {

GoalsFeed::GoalsFeed(QObject* parent) : QObject(parent) {}

GoalsFeed::~GoalsFeed() = default;

bool GoalsFeed::bind(ProviderScope& scope) {
  AppDatabase* database = findDatabase(scope);
  if (database == nullptr) return false;
  bind(*database, scope.readShared(activeProjectProvider));
  return true;
}

void GoalsFeed::bind(AppDatabase& database, std::shared_ptr<ActiveProjectNotifier> activeProject) {
  repository_ = std::make_unique<GoalRepository>(database);
  activeProject_ = std::move(activeProject);
  connect(activeProject_.get(), &ActiveProjectNotifier::stateChanged, this, &GoalsFeed::follow);
  follow();
}

const GoalDetails* GoalsFeed::goal(std::int64_t goalId) const {
  const auto found = std::ranges::find(goals_, goalId, [](const GoalDetails& details) { return details.goal.id; });
  return found != goals_.end() ? &*found : nullptr;
}

void GoalsFeed::follow() {
  const std::optional<std::int64_t> id = activeProject_->activeId();
  if (id == projectId_ && (watch_ || !id)) return;
  projectId_ = id;
  watch_.reset();
  if (!id) {
    goals_.clear();
    loaded_ = false;
    emit changed();
    return;
  }
  ++subscriptions_;
  watch_ = repository_->watchGoals(*id);
  connect(watch_.get(), &WatchBase::resultReady, this, [this] {
    // Most writes to the project's tasks leave its goals as they were: an equal list changes nothing.
    if (loaded_ && *watch_->value() == goals_) return;
    goals_ = *watch_->value();
    loaded_ = true;
    emit changed();
  });
  connect(watch_.get(), &WatchBase::errorOccurred, this, [this](const QString& message) {
    qCDebug(lcGoals).noquote() << "Goals not loaded:" << message;
    goals_.clear();
    loaded_ = false;
    emit changed();
  });
  // The last list stays until the first result of this project.
  emit changed();
}

}  // namespace vellora
