#include "features/goals/presentation/GoalsScreenModel.h"

#include <unordered_map>

namespace vellora {

GoalsScreenModel::GoalsScreenModel(QObject* parent) : GoalsPageModel(parent), cards_(this) {}

void GoalsScreenModel::select(qint64 goalId) {
  if (goalId == selectedGoalId_) return;
  selectedGoalId_ = goalId;
  emit shownGoalChanged();
  refresh(GoalsDelta{.whole = true});
}

void GoalsScreenModel::refresh(const GoalsDelta& changes) {
  const GoalStatuses statuses = goalStatuses();
  const std::vector<GoalDetails>& goals = feed_.goals();
  // A card is made again only for a goal that changed: the others keep the rows they show.
  std::unordered_map<std::int64_t, const GoalCardRow*> shown;
  if (!changes.whole)
    for (const GoalCardRow& row : cards_.rows()) shown.emplace(row.id, &row);
  std::vector<GoalCardRow> rows;
  rows.reserve(goals.size());
  for (const GoalDetails& goal : goals) {
    const auto kept = shown.find(goal.goal.id);
    rows.push_back(kept != shown.end() && changes.of(goal.goal.id) == nullptr ? *kept->second
                                                                              : GoalCardRow::of(goal, statuses));
  }
  cards_.setRows(std::move(rows));

  std::int64_t shownId = feed_.goal(selectedGoalId_) ? selectedGoalId_ : 0;
  if (shownId == 0 && !goals.empty()) shownId = goals.front().goal.id;
  body_.show(feed_.sharedGoal(shownId), statuses, changes);
  if (shownId != shownGoalId_) {
    shownGoalId_ = shownId;
    emit shownGoalChanged();
  }
}

}  // namespace vellora
