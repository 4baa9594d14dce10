#include "features/goals/presentation/GoalBodyModel.h"

#include <QHash>
#include <QLocale>
#include <unordered_map>

namespace vellora {

namespace {

// The goal's name (GoalDetails::title) with its finish task at `finishAt` known.
QString titleOf(const GoalDetails& goal, std::size_t finishAt) {
  if (goal.goal.title && !goal.goal.title->isEmpty()) return *goal.goal.title;
  return goal.todos[finishAt].title;
}

QColor barColorOf(const MetroItem& item) {
  QColor color = item.color;
  if (!item.done) color.setAlphaF(0.4f);
  return color;
}

}  // namespace

GoalBodyModel::GoalBodyModel(QObject* parent)
    : QObject(parent),
      legend_({{"name", [](const GoalLegendEntry& entry) { return QVariant(entry.name); }},
               {"color", [](const GoalLegendEntry& entry) { return QVariant(entry.color); }},
               {"count", [](const GoalLegendEntry& entry) { return QVariant(entry.count); }},
               {"known", [](const GoalLegendEntry& entry) { return QVariant(entry.statusId.has_value()); }}},
              this),
      metroItems_(this) {}

bool GoalBodyModel::show(std::shared_ptr<const GoalDetails> goal, const GoalStatuses& statuses,
                         const GoalsDelta& changes) {
  if (goal == nullptr) {
    if (goal_ == nullptr) return false;
    goal_.reset();
    title_.clear();
    done_ = 0;
    legend_.setRows({});
    metroItems_.setRows({});
    setBarColors({});
    setMetroLinks({});
    emit changed();
    return true;
  }
  // The same goal in another language is shown again: its dates are written in the language.
  const bool sameLook = goal_ != nullptr && goal_->goal.id == goal->goal.id && statuses_ == statuses &&
                        sublabelLocale_ == QLocale().name();
  if (sameLook && !changes.whole) {
    const GoalChange* change = changes.of(goal->goal.id);
    if (change == nullptr) {
      goal_ = std::move(goal);
      return false;
    }
    if (!change->reshaped) {
      patch(std::move(goal), *change);
      return true;
    }
  }
  if (sameLook && *goal_ == *goal) {
    goal_ = std::move(goal);
    return false;
  }
  rebuild(std::move(goal), statuses);
  return true;
}

MetroItem GoalBodyModel::itemOf(const Todo& todo, const MetroItem* shown) const {
  // Writing a date is the costly part of a station: a station whose date stands keeps the text it shows.
  return {.id = todo.id,
          .date = todo.completedAt,
          .label = todo.title,
          .sublabel =
              shown != nullptr && shown->date == todo.completedAt ? shown->sublabel : monthDayText(todo.completedAt),
          .color = statuses_.color(todo),
          .done = statuses_.isDone(todo)};
}

void GoalBodyModel::rebuild(std::shared_ptr<const GoalDetails> goal, const GoalStatuses& statuses) {
  ++rebuilds_;
  goal_ = std::move(goal);
  statuses_ = statuses;
  finishAt_ = std::size_t(goalFinishOf(goal_->todos) - goal_->todos.data());
  title_ = titleOf(*goal_, finishAt_);
  done_ = goalProgress(*goal_, statuses).done;
  legend_.setRows(goalLegend(*goal_, statuses));

  // The stations shown keep their date texts while the language is the one they were written in; the others are
  // written once per day, which many tasks of a large goal share.
  const QString locale = QLocale().name();
  std::unordered_map<std::int64_t, const MetroItem*> shown;
  if (locale == sublabelLocale_)
    for (const MetroItem& item : metroItems_.rows()) shown.emplace(item.id, &item);
  sublabelLocale_ = locale;
  QHash<QDate, QString> dayTexts;
  std::vector<MetroItem> items;
  items.reserve(goal_->todos.size());
  for (const Todo& todo : goal_->todos) {
    const auto found = shown.find(todo.id);
    if (found != shown.end() && found->second->date == todo.completedAt) {
      items.push_back(itemOf(todo, found->second));
      continue;
    }
    const QDate day = todo.completedAt.toLocalTime().date();
    auto text = dayTexts.find(day);
    if (text == dayTexts.end()) text = dayTexts.insert(day, monthDayText(todo.completedAt));
    const MetroItem written{.id = todo.id, .date = todo.completedAt, .label = {}, .sublabel = *text, .color = {}};
    items.push_back(itemOf(todo, &written));
  }
  metroItems_.setRows(std::move(items));
  QVariantList colors;
  colors.reserve(qsizetype(goal_->todos.size()));
  for (const QColor& color : goalBarColors(*goal_, statuses)) colors.append(color);
  setBarColors(std::move(colors));
  QVariantList links;
  links.reserve(qsizetype(goal_->edges.size()));
  for (const TodoTodoTableData& edge : goal_->edges)
    links.append(QVariant(QVariantList{qint64(edge.parentId), qint64(edge.childId)}));
  setMetroLinks(std::move(links));
  emit changed();
}

void GoalBodyModel::patch(std::shared_ptr<const GoalDetails> goal, const GoalChange& change) {
  goal_ = std::move(goal);
  const std::size_t count = goal_->todos.size();
  const int doneBefore = done_;
  QVariantList colors;
  for (const std::size_t at : change.changedTodos) {
    if (at >= count) continue;
    const MetroItem& shown = metroItems_.rows()[at];
    MetroItem item = itemOf(goal_->todos[at], &shown);
    done_ += int(item.done) - int(shown.done);
    if (item.color != shown.color || item.done != shown.done) {
      if (colors.isEmpty()) colors = barColors_;
      colors[qsizetype(at)] = barColorOf(item);
    }
    metroItems_.replace(item);
  }
  if (change.statusesMoved) legend_.setRows(goalLegend(*goal_, statuses_));
  if (!colors.isEmpty()) setBarColors(std::move(colors));
  // The finish moves only with a date.
  if (change.datesMoved) finishAt_ = std::size_t(goalFinishOf(goal_->todos) - goal_->todos.data());
  const QString title = titleOf(*goal_, finishAt_);
  if (title == title_ && done_ == doneBefore && !change.goalRowChanged) return;
  title_ = title;
  emit changed();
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
