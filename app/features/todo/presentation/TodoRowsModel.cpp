#include "features/todo/presentation/TodoRowsModel.h"

#include <QColor>
#include <algorithm>

#include "features/todo/notifiers/TodoListNotifier.h"

namespace vellora {

namespace {

QString clockTime(const QDateTime& value) { return value.time().toString(QStringLiteral("HH:mm")); }

}  // namespace

TodoRowsModel::TodoRowsModel(QObject* parent) : QAbstractListModel(parent) {}

int TodoRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(todos_.size());
}

QVariant TodoRowsModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const Todo& todo = todos_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case TodoIdRole:
      return qint64(todo.id);
    case TitleRole:
      return todo.title;
    case PriorityRole:
      return todoPriorityName(todo.priority);
    case StartTimeRole:
      return clockTime(todo.startedAt);
    case EndTimeRole:
      return clockTime(todo.completedAt);
    case StatusNameRole: {
      const TodoStatusData* status = statusOf(todo);
      return status ? status->name : QString();
    }
    case StatusColorRole: {
      const TodoStatusData* status = statusOf(todo);
      return status ? QColor::fromRgba(QRgb(status->color)) : QColor(Qt::transparent);
    }
    case IsUrgentRole:
      return todo.isUrgent;
    default:
      return {};
  }
}

QHash<int, QByteArray> TodoRowsModel::roleNames() const {
  return {{TodoIdRole, "todoId"},           {TitleRole, "title"},      {PriorityRole, "priority"},
          {StartTimeRole, "startTime"},     {EndTimeRole, "endTime"},  {StatusNameRole, "statusName"},
          {StatusColorRole, "statusColor"}, {IsUrgentRole, "isUrgent"}};
}

void TodoRowsModel::setTodos(std::vector<Todo> todos) {
  const auto sameId = [](const Todo& a, const Todo& b) { return a.id == b.id; };
  const std::size_t oldSize = todos_.size();
  const std::size_t newSize = todos.size();
  // The cards at both ends that keep their task; what lies between is replaced.
  const std::size_t head =
      std::mismatch(todos_.begin(), todos_.end(), todos.begin(), todos.end(), sameId).first - todos_.begin();
  const std::size_t maxTail = std::min(oldSize, newSize) - head;
  const std::size_t tail =
      std::mismatch(todos_.rbegin(), todos_.rbegin() + static_cast<std::ptrdiff_t>(maxTail), todos.rbegin(), sameId)
          .first -
      todos_.rbegin();
  const std::size_t oldEnd = oldSize - tail;
  const std::size_t newEnd = newSize - tail;

  // Cards whose task stays but whose values changed, as ranges of rows in the new list.
  std::vector<std::size_t> changed;
  const auto compareKept = [&](std::size_t from, std::size_t to, std::ptrdiff_t shift) {
    for (std::size_t row = from; row < to; ++row)
      if (!(todos_[row] == todos[row + shift])) changed.push_back(row + shift);
  };
  compareKept(0, head, 0);
  compareKept(oldEnd, oldSize, static_cast<std::ptrdiff_t>(newEnd) - static_cast<std::ptrdiff_t>(oldEnd));

  // The new list replaces the old one whole (a move, not a copy), inside the removal or insertion it makes.
  if (oldEnd > head) {
    beginRemoveRows({}, int(head), int(oldEnd - 1));
    if (newEnd > head)
      todos_.erase(todos_.begin() + std::ptrdiff_t(head), todos_.begin() + std::ptrdiff_t(oldEnd));
    else
      todos_ = std::move(todos);
    endRemoveRows();
  }
  if (newEnd > head) {
    beginInsertRows({}, int(head), int(newEnd - 1));
    todos_ = std::move(todos);
    endInsertRows();
  }
  if (oldEnd == head && newEnd == head) todos_ = std::move(todos);
  for (std::size_t row : changed) {
    const QModelIndex at = index(int(row));
    emit dataChanged(at, at);
  }
  if (oldSize != newSize) emit countChanged();
}

void TodoRowsModel::apply(const TodoRepositoryEvent& event, std::optional<std::int64_t> listedProjectId) {
  const Todo& changed = event.todo();
  const std::size_t before = todos_.size();
  bool listed = false;
  for (std::size_t row = todos_.size(); row-- > 0;) {
    if (todos_[row].id != changed.id) continue;
    listed = true;
    if (event.as<TodoRepositoryRemoveEvent>()) {
      beginRemoveRows({}, int(row), int(row));
      todos_.erase(todos_.begin() + std::ptrdiff_t(row));
      endRemoveRows();
    } else {
      todos_[row] = changed;
      emit dataChanged(index(int(row)), index(int(row)));
    }
  }
  if (!listed && TodoListNotifier::joins(event, listedProjectId)) {
    beginInsertRows({}, 0, 0);
    todos_.insert(todos_.begin(), changed);
    endInsertRows();
  }
  if (todos_.size() != before) emit countChanged();
}

void TodoRowsModel::setStatuses(std::vector<TodoStatusData> statuses) {
  if (statuses == statuses_) return;
  statuses_ = std::move(statuses);
  if (!todos_.empty()) emit dataChanged(index(0), index(rowCount() - 1), {StatusNameRole, StatusColorRole});
}

QVariantMap TodoRowsModel::get(int row) const {
  QVariantMap map;
  if (row < 0 || row >= rowCount()) return map;
  const QHash<int, QByteArray> names = roleNames();
  for (auto role = names.begin(); role != names.end(); ++role)
    map.insert(QString::fromUtf8(role.value()), data(index(row), role.key()));
  return map;
}

const TodoStatusData* TodoRowsModel::statusOf(const Todo& todo) const {
  if (!todo.statusId) return nullptr;
  const auto found = std::find_if(statuses_.begin(), statuses_.end(),
                                  [&todo](const TodoStatusData& status) { return status.id == *todo.statusId; });
  return found != statuses_.end() ? &*found : nullptr;
}

}  // namespace vellora
