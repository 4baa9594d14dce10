#include "features/goals/presentation/GoalBodyModel.h"

#include <QLocale>
#include <unordered_map>

namespace vellora {

GoalBodyModel::GoalBodyModel(QObject* parent)
    : QObject(parent),
      legend_({{"name", [](const GoalLegendEntry& entry) { return QVariant(entry.name); }},
               {"color", [](const GoalLegendEntry& entry) { return QVariant(entry.color); }},
               {"count", [](const GoalLegendEntry& entry) { return QVariant(entry.count); }},
               {"known", [](const GoalLegendEntry& entry) { return QVariant(entry.statusId.has_value()); }}},
              this),
      metroItems_(this) {}

bool GoalBodyModel::show(const GoalDetails* goal, const GoalStatuses& statuses) {
  // The same goal in another language is shown again: its dates are written in the language.
  if (goal == nullptr ? !goal_.has_value()
                      : goal_ == *goal && statuses_ == statuses && sublabelLocale_ == QLocale().name())
    return false;
  statuses_ = statuses;
  if (goal == nullptr) {
    goal_.reset();
    done_ = 0;
    legend_.setRows({});
    metroItems_.setRows({});
    setBarColors({});
    setMetroLinks({});
    emit changed();
    return true;
  }
  goal_ = *goal;
  done_ = goalProgress(*goal, statuses).done;
  legend_.setRows(goalLegend(*goal, statuses));

  // Writing a date is the costly part of a station, and an agent's rename changes one task of hundreds: the
  // stations whose date stands keep the text they show, as long as the language is the one they were written in.
  const QString locale = QLocale().name();
  std::unordered_map<std::int64_t, const MetroItem*> shown;
  if (locale == sublabelLocale_)
    for (const MetroItem& item : metroItems_.rows()) shown.emplace(item.id, &item);
  sublabelLocale_ = locale;
  const auto sublabelOf = [&shown](const Todo& todo) {
    const auto found = shown.find(todo.id);
    return found != shown.end() && found->second->date == todo.completedAt ? found->second->sublabel
                                                                           : monthDayText(todo.completedAt);
  };
  std::vector<MetroItem> items;
  items.reserve(goal->todos.size());
  for (const Todo& todo : goal->todos) {
    items.push_back({.id = todo.id,
                     .date = todo.completedAt,
                     .label = todo.title,
                     .sublabel = sublabelOf(todo),
                     .color = statuses.color(todo),
                     .done = statuses.isDone(todo)});
  }
  metroItems_.setRows(std::move(items));
  QVariantList colors;
  colors.reserve(qsizetype(goal->todos.size()));
  for (const QColor& color : goalBarColors(*goal, statuses)) colors.append(color);
  setBarColors(std::move(colors));
  QVariantList links;
  links.reserve(qsizetype(goal->edges.size()));
  for (const TodoTodoTableData& edge : goal->edges)
    links.append(QVariant(QVariantList{qint64(edge.parentId), qint64(edge.childId)}));
  setMetroLinks(std::move(links));
  emit changed();
  return true;
}

void GoalBodyModel::setBarColors(QVariantList colors) {
  if (colors == barColors_) return;
  barColors_ = std::move(colors);
  emit barColorsChanged();
}

void GoalBodyModel::setMetroLinks(QVariantList links) {
  if (links == metroLinks_) return;
  metroLinks_ = std::move(links);
  emit metroLinksChanged();
}

}  // namespace vellora
