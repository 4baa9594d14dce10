#pragma once

#include <QObject>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "features/goals/data/GoalRepository.h"

namespace vellora {

class ActiveProjectNotifier;
class AppDatabase;
class ProviderScope;

// The active project's goals for a goals screen: one subscription to the goals read model per project, renewed
// only when the active project changes. While a new subscription waits for its first result the last list
// stays; a failed load empties the list and counts as not loaded. A result equal to the list shown is not
// announced; every other one adds what it changed to the changes its screen takes (takeChanges), so that the
// screen redraws only that.
class GoalsFeed : public QObject {
  Q_OBJECT

 public:
  explicit GoalsFeed(QObject* parent = nullptr);
  ~GoalsFeed() override;

  // Follows the scope's active project over the container's database. False when there is none
  // (`findDatabase`).
  bool bind(ProviderScope& scope);
  // The same over a given database and active project, which outlive the feed.
  void bind(AppDatabase& database, std::shared_ptr<ActiveProjectNotifier> activeProject);

  [[nodiscard]] bool hasProject() const { return projectId_.has_value(); }
  // A result has arrived (and the last load did not fail).
  [[nodiscard]] bool loaded() const { return loaded_; }
  // Newest first.
  [[nodiscard]] const std::vector<GoalDetails>& goals() const;
  // The goal of that id, or null.
  [[nodiscard]] const GoalDetails* goal(std::int64_t goalId) const;
  // The same, sharing the list it is part of: it stays as it is however the feed goes on.
  [[nodiscard]] std::shared_ptr<const GoalDetails> sharedGoal(std::int64_t goalId) const;
  // What changed in the list since the last call: whole after a new subscription, a failed load or a result
  // that did not follow the one before.
  [[nodiscard]] GoalsDelta takeChanges();
  // The repository the screen renames through; null until bound.
  [[nodiscard]] GoalRepository* repository() const { return repository_.get(); }
  // How many subscriptions were opened so far.
  [[nodiscard]] int subscriptions() const { return subscriptions_; }

 signals:
  void changed();

 private:
  void follow();

  std::unique_ptr<GoalRepository> repository_;
  std::shared_ptr<ActiveProjectNotifier> activeProject_;
  std::unique_ptr<GoalRepository::GoalsWatch> watch_;
  std::optional<std::int64_t> projectId_;
  std::shared_ptr<const std::vector<GoalDetails>> goals_;
  // The watch's load the list is, and the changes since the last takeChanges.
  std::uint64_t sequence_ = 0;
  GoalsDelta changes_{.whole = true};
  bool loaded_ = false;
  int subscriptions_ = 0;
};

}  // namespace vellora
