#include "features/goals/presentation/GoalScreenModel.h"

namespace vellora {

GoalScreenModel::GoalScreenModel(QObject* parent) : GoalsPageModel(parent) {}

void GoalScreenModel::setGoalId(qint64 goalId) {
  if (goalId == goalId_) return;
  goalId_ = goalId;
  emit goalIdChanged();
  refresh();
}

void GoalScreenModel::refresh() { body_.show(feed_.goal(goalId_), goalStatuses()); }

}  // namespace vellora
