#include "features/goals/presentation/GoalsScreenModel.h"

namespace vellora {

GoalsScreenModel::GoalsScreenModel(QObject* parent) : GoalsPageModel(parent), cards_(this) {}

void GoalsScreenModel::select(qint64 goalId) {
  if (goalId == selectedGoalId_) return;
  selectedGoalId_ = goalId;
  emit shownGoalChanged();
  refresh();
}

void GoalsScreenModel::refresh() {
  const GoalStatuses statuses = goalStatuses();
  const std::vector<GoalDetails>& goals = feed_.goals();
  std::vector<GoalCardRow> rows;
  rows.reserve(goals.size());
  for (const GoalDetails& goal : goals) rows.push_back(GoalCardRow::of(goal, statuses));
  cards_.setRows(std::move(rows));

  const GoalDetails* shown = feed_.goal(selectedGoalId_);
  if (shown == nullptr && !goals.empty()) shown = &goals.front();
  body_.show(shown, statuses);
  const qint64 shownId = shown ? shown->goal.id : 0;
  if (shownId != shownGoalId_) {
    shownGoalId_ = shownId;
    emit shownGoalChanged();
  }
}

}  // namespace vellora
