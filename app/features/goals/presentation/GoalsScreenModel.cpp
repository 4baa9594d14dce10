/*
 * Builds the goal cards and picks the goal whose body is shown. A refresh reuses the rows and
 * places of goals that the delta leaves alone, works out the others, replaces both stores and then
 * shows the chosen goal, or the first one without it. Choosing a goal runs the same refresh as a
 * whole change.
 */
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
  // A card is made again only for a goal that changed: the others keep the rows they show. A goal whose members
  // kept their places, dates and statuses keeps its finish, its next task and its count.
  std::unordered_map<std::int64_t, const GoalCardRow*> shown;
  // After a whole change the map stays empty, so every goal fails the test for a kept row and gets
  // a new card. Otherwise it points into the rows of cards_, which must stay in place until the
  // loop has ended.
  if (!changes.whole)
    for (const GoalCardRow& row : cards_.rows()) shown.emplace(row.id, &row);
  std::unordered_map<std::int64_t, GoalCardPlaces> places;
  places.reserve(goals.size());
  std::vector<GoalCardRow> rows;
  rows.reserve(goals.size());
  for (const GoalDetails& goal : goals) {
    const std::int64_t id = goal.goal.id;
    const auto kept = shown.find(id);
    const auto known = places_.find(id);
    const GoalChange* change = changes.of(id);
    if (kept != shown.end() && known != places_.end() && (change == nullptr || !change->reshaped)) {
      GoalCardPlaces& at = places.emplace(id, known->second).first->second;
      if (change == nullptr) {
        rows.push_back(*kept->second);
        continue;
      }
      if (change->datesMoved) at.findFinish(goal);
      if (change->statusesMoved) at.findProgress(goal, statuses);
      rows.push_back(GoalCardRow::of(goal, statuses, at, change->datesMoved ? nullptr : &kept->second->dueDate));
      continue;
    }
    const GoalCardPlaces& at = places.emplace(id, GoalCardPlaces::of(goal, statuses)).first->second;
    rows.push_back(GoalCardRow::of(goal, statuses, at));
  }
  // Only goals in the current list were entered, so the places of goals that are gone are dropped
  // here.
  places_ = std::move(places);
  cards_.setRows(std::move(rows));

  // A chosen goal that is gone stays selected but is not shown: with 7 chosen and the goals 9 and
  // 5 in the list, 9 is shown.
  std::int64_t shownId = feed_.goal(selectedGoalId_) ? selectedGoalId_ : 0;
  if (shownId == 0 && !goals.empty()) shownId = goals.front().goal.id;
  body_.show(feed_.sharedGoal(shownId), statuses, changes);
  if (shownId != shownGoalId_) {
    shownGoalId_ = shownId;
    emit shownGoalChanged();
  }
}

}  // namespace vellora
