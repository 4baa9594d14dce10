/*
 * Turns tasks into card roles and feeds a long first list to the view in two parts. showTodos sets
 * the first rows and queues the rest, insertPending adds that rest a turn later, and apply patches
 * both parts in between. The status badges are looked up in statuses_, so setStatuses announces
 * them again without touching the tasks.
 */
#include "features/todo/presentation/TodoRowsModel.h"

#include <QColor>
#include <algorithm>
#include <iterator>

namespace vellora {

namespace {

QString clockTime(const QDateTime& value) { return value.time().toString(QStringLiteral("HH:mm")); }

}  // namespace

TodoRowsModel::TodoRowsModel(QObject* parent)
    : KeyedRowsModel(
          {
              {"todoId", [](const Todo& todo) { return QVariant(qint64(todo.id)); }},
              {"title", [](const Todo& todo) { return QVariant(todo.title); }},
              {"priority", [](const Todo& todo) { return QVariant(todoPriorityName(todo.priority)); }},
              {"startTime", [](const Todo& todo) { return QVariant(clockTime(todo.startedAt)); }},
              {"endTime", [](const Todo& todo) { return QVariant(clockTime(todo.completedAt)); }},
              {"statusName",
               [this](const Todo& todo) {
                 const TodoStatusData* status = statusOf(todo);
                 return QVariant(status ? status->name : QString());
               }},
              {"statusColor",
               [this](const Todo& todo) {
                 const TodoStatusData* status = statusOf(todo);
                 return QVariant(status ? QColor::fromRgba(QRgb(status->color)) : QColor(Qt::transparent));
               }},
              {"isUrgent", [](const Todo& todo) { return QVariant(todo.isUrgent); }},
          },
          parent) {}

void TodoRowsModel::showTodos(std::vector<Todo> todos) {
  // Raised first, so that an insertion still queued for an earlier list finds another number and
  // does nothing.
  ++shown_;
  pending_.clear();
  // Only a model without rows is filled in two parts: 49 tasks give 48 now and 1 later, while 48
  // go in whole.
  if (rowCount() > 0 || int(todos.size()) <= kFirstRows) {
    setRows(std::move(todos));
    return;
  }
  // The tail has to be moved out before resize destroys it.
  pending_.assign(std::make_move_iterator(todos.begin() + kFirstRows), std::make_move_iterator(todos.end()));
  todos.resize(kFirstRows);
  setRows(std::move(todos));
  QMetaObject::invokeMethod(
      this,
      [this, list = shown_] {
        if (list == shown_) insertPending();
      },
      Qt::QueuedConnection);
}

void TodoRowsModel::insertPending() {
  // pending_ is emptied before the rows go in, so pendingCount() is already 0 when views react to
  // them.
  std::vector<Todo> rest = std::move(pending_);
  pending_.clear();
  append(std::move(rest));
}

void TodoRowsModel::apply(const TodoListChanges& changes) {
  if (changes.empty()) return;
  changes.updateListed(pending_);
  patch([&changes](std::int64_t id) { return changes.removes(id); },
        [&changes](std::int64_t id) { return changes.replacementOf(id); }, changes.arrivals());
}

void TodoRowsModel::setStatuses(std::vector<TodoStatusData> statuses) {
  if (statuses == statuses_) return;
  statuses_ = std::move(statuses);
  if (rowCount() == 0) return;
  const QHash<int, QByteArray> roles = roleNames();
  // The tasks are unchanged, so only the two roles that depend on statuses_ are announced, for all
  // rows.
  emit dataChanged(index(0), index(rowCount() - 1), {roles.key("statusName"), roles.key("statusColor")});
}

// Null when the task has no status or its id is not among statuses_. The pointer leads into that
// vector and must not be kept past the next setStatuses.
const TodoStatusData* TodoRowsModel::statusOf(const Todo& todo) const {
  if (!todo.statusId) return nullptr;
  const auto found = std::find_if(statuses_.begin(), statuses_.end(),
                                  [&todo](const TodoStatusData& status) { return status.id == *todo.statusId; });
  return found != statuses_.end() ? &*found : nullptr;
}

}  // namespace vellora
