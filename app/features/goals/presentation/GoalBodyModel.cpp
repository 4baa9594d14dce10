#include "features/goals/presentation/GoalBodyModel.h"

namespace vellora {

GoalBodyModel::GoalBodyModel(QObject* parent)
    : QObject(parent),
      legend_({{"name", [](const GoalLegendEntry& entry) { return QVariant(entry.name); }},
               {"color", [](const GoalLegendEntry& entry) { return QVariant(entry.color); }},
               {"count", [](const GoalLegendEntry& entry) { return QVariant(entry.count); }},
               {"known", [](const GoalLegendEntry& entry) { return QVariant(entry.statusId.has_value()); }}},
              this),
      metroItems_(this) {}

void GoalBodyModel::show(const GoalDetails* goal, const GoalStatuses& statuses) {
  if (goal == nullptr) {
    goal_.reset();
    done_ = 0;
    barColors_.clear();
    legend_.setRows({});
    metroItems_.setRows({});
    metroLinks_.clear();
    emit changed();
    return;
  }
  goal_ = *goal;
  done_ = goalProgress(*goal, statuses).done;
  barColors_.clear();
  for (const QColor& color : goalBarColors(*goal, statuses)) barColors_.append(color);
  legend_.setRows(goalLegend(*goal, statuses));

  std::vector<MetroItem> items;
  items.reserve(goal->todos.size());
  for (const Todo& todo : goal->todos) {
    items.push_back({.id = todo.id,
                     .date = todo.completedAt,
                     .label = todo.title,
                     .sublabel = monthDayText(todo.completedAt),
                     .color = statuses.color(todo),
                     .done = statuses.isDone(todo)});
  }
  metroItems_.setRows(std::move(items));
  metroLinks_.clear();
  for (const TodoTodoTableData& edge : goal->edges)
    metroLinks_.append(QVariant(QVariantList{qint64(edge.parentId), qint64(edge.childId)}));
  emit changed();
}

}  // namespace vellora
