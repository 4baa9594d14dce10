/*
 * Shows one goal by its id: a new id redraws the body at once and in full, while later changes of
 * the feed redraw it through the same refresh.
 */
#include "features/goals/presentation/GoalScreenModel.h"

namespace vellora {

GoalScreenModel::GoalScreenModel(QObject* parent) : GoalsPageModel(parent) {}

void GoalScreenModel::setGoalId(qint64 goalId) {
  if (goalId == goalId_) return;
  goalId_ = goalId;
  emit goalIdChanged();
  refresh(GoalsDelta{.whole = true});
}

void GoalScreenModel::refresh(const GoalsDelta& changes) {
  body_.show(feed_.sharedGoal(goalId_), goalStatuses(), changes);
}

}  // namespace vellora
