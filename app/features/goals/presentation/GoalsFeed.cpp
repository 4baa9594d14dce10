/*
 * Watches the active project's goals and holds the latest list behind a shared pointer. A change
 * of project replaces the watch; each result replaces the list and adds its delta to the pending
 * changes, which a reader collects with takeChanges once changed was emitted. Binding comes first,
 * as it creates the repository that the watches are opened from.
 */
#include "features/goals/presentation/GoalsFeed.h"

#include <algorithm>
#include <utility>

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

const std::vector<GoalDetails>& GoalsFeed::goals() const {
  static const std::vector<GoalDetails> none;
  return goals_ ? *goals_ : none;
}

const GoalDetails* GoalsFeed::goal(std::int64_t goalId) const {
  const std::vector<GoalDetails>& list = goals();
  const auto found = std::ranges::find(list, goalId, [](const GoalDetails& details) { return details.goal.id; });
  return found != list.end() ? &*found : nullptr;
}

std::shared_ptr<const GoalDetails> GoalsFeed::sharedGoal(std::int64_t goalId) const {
  const GoalDetails* found = goal(goalId);
  // The pointer names one goal but owns the whole list, so the goal stays alive after goals_ has
  // moved on to a newer list.
  return found ? std::shared_ptr<const GoalDetails>(goals_, found) : nullptr;
}

GoalsDelta GoalsFeed::takeChanges() { return std::exchange(changes_, GoalsDelta{}); }

void GoalsFeed::follow() {
  const std::optional<std::int64_t> id = activeProject_->activeId();
  // A state change that keeps the project leaves the running watch alone. Before any project was
  // active both ids are empty, and nothing is announced either.
  if (id == projectId_ && (watch_ || !id)) return;
  projectId_ = id;
  // Destroying the watch ends its connections, so the old project's results no longer reach the
  // list.
  watch_.reset();
  changes_ = GoalsDelta{.whole = true};
  if (!id) {
    goals_.reset();
    loaded_ = false;
    emit changed();
    return;
  }
  ++subscriptions_;
  watch_ = repository_->watchGoals(*id);
  connect(watch_.get(), &WatchBase::resultReady, this, [this] {
    const GoalsLoad& load = *watch_->value();
    // A delta holds only against the load just before it: after load 4, load 5 merges its delta,
    // while load 7 marks the whole list as changed. The sequence is stored even when the delta is
    // empty, or the next load would look like a gap.
    const bool follows = loaded_ && load.sequence == sequence_ + 1;
    goals_ = load.goals;
    sequence_ = load.sequence;
    // Most writes to the project's tasks leave its goals as they were: an equal list changes nothing.
    if (follows && load.delta.empty()) return;
    if (follows)
      changes_.merge(load.delta);
    else
      changes_.whole = true;
    loaded_ = true;
    emit changed();
  });
  connect(watch_.get(), &WatchBase::errorOccurred, this, [this](const QString& message) {
    qCDebug(lcGoals).noquote() << "Goals not loaded:" << message;
    goals_.reset();
    changes_.whole = true;
    // With this cleared, the next result counts as whole even if its sequence follows on, since
    // the list it would build on is gone.
    loaded_ = false;
    emit changed();
  });
  // The last list stays until the first result of this project.
  emit changed();
}

}  // namespace vellora
