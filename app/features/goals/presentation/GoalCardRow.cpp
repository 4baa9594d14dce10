#include "features/goals/presentation/GoalCardRow.h"

namespace vellora {

GoalCardRow GoalCardRow::of(const GoalDetails& goal, const GoalStatuses& statuses) {
  const GoalProgress progress = goalProgress(goal, statuses);
  GoalCardRow row{.id = goal.goal.id,
                  .title = goal.title(),
                  .dueDate = monthDayText(goal.finish().completedAt),
                  .done = progress.done,
                  .total = progress.total,
                  .reached = progress.next == nullptr};
  if (progress.next != nullptr) {
    row.nextTitle = progress.next->title;
    if (const TodoStatusData* status = statuses.of(*progress.next)) {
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
