#include "features/goals/presentation/GoalCardRow.h"

namespace vellora {

GoalCardPlaces GoalCardPlaces::of(const GoalDetails& goal, const GoalStatuses& statuses) {
  GoalCardPlaces places;
  places.findFinish(goal);
  places.findProgress(goal, statuses);
  return places;
}

void GoalCardPlaces::findFinish(const GoalDetails& goal) {
  finish = std::size_t(goalFinishOf(goal.todos) - goal.todos.data());
}

void GoalCardPlaces::findProgress(const GoalDetails& goal, const GoalStatuses& statuses) {
  const GoalProgress progress = goalProgress(goal, statuses);
  done = progress.done;
  next = progress.next ? std::size_t(progress.next - goal.todos.data()) : goal.todos.size();
}

GoalCardRow GoalCardRow::of(const GoalDetails& goal, const GoalStatuses& statuses) {
  return of(goal, statuses, GoalCardPlaces::of(goal, statuses));
}

GoalCardRow GoalCardRow::of(const GoalDetails& goal, const GoalStatuses& statuses, const GoalCardPlaces& places,
                            const QString* dueDate) {
  const Todo& finish = goal.todos[places.finish];
  const Todo* next = places.next < goal.todos.size() ? &goal.todos[places.next] : nullptr;
  GoalCardRow row{.id = goal.goal.id,
                  .title = goal.goal.title && !goal.goal.title->isEmpty() ? *goal.goal.title : finish.title,
                  .dueDate = dueDate ? *dueDate : monthDayText(finish.completedAt),
                  .done = places.done,
                  .total = int(goal.todos.size()),
                  .reached = next == nullptr};
  if (next != nullptr) {
    row.nextTitle = next->title;
    if (const TodoStatusData* status = statuses.of(*next)) {
      row.nextHasStatus = true;
      row.nextStatusName = status->name;
      row.nextStatusColor = QColor::fromRgba(QRgb(status->color));
    }
  }
  return row;
}

namespace {

template <class Value>
KeyedRowsModel<GoalCardRow, &GoalCardRow::id>::Role role(const char* name, Value GoalCardRow::*member) {
  return {name, [member](const GoalCardRow& row) { return QVariant::fromValue(row.*member); }};
}

}  // namespace

GoalCardRows::GoalCardRows(QObject* parent)
    : KeyedRowsModel({{"goalId", [](const GoalCardRow& row) { return QVariant(qint64(row.id)); }},
                      role("title", &GoalCardRow::title),
                      role("dueDate", &GoalCardRow::dueDate),
                      role("done", &GoalCardRow::done),
                      role("total", &GoalCardRow::total),
                      role("reached", &GoalCardRow::reached),
                      role("nextTitle", &GoalCardRow::nextTitle),
                      role("nextHasStatus", &GoalCardRow::nextHasStatus),
                      role("nextStatusName", &GoalCardRow::nextStatusName),
                      role("nextStatusColor", &GoalCardRow::nextStatusColor)},
                     parent) {}

}  // namespace vellora
