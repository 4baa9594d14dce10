#include "features/kanban/presentation/KanbanOrder.h"

#include <algorithm>

namespace vellora::KanbanOrder {

std::vector<KanbanColumnLayout> arrange(const std::vector<Todo>& todos, const std::vector<TodoStatusData>& statuses) {
  std::vector<KanbanColumnLayout> columns;
  columns.reserve(statuses.size() + 1);
  columns.push_back({std::nullopt, QString::fromLatin1(kNoStatusTitle), std::nullopt, {}});
  for (const TodoStatusData& status : statuses)
    columns.push_back({status.id, status.name, QRgb(std::uint32_t(status.color)), {}});
  // A project has a handful of statuses: a look along them costs less than a hash of each id.
  const auto columnOf = [&columns](const std::optional<std::int64_t>& statusId) -> KanbanColumnLayout* {
    if (!statusId) return &columns.front();
    for (std::size_t i = 1; i < columns.size(); ++i)
      if (columns[i].statusId == statusId) return &columns[i];
    return nullptr;
  };
  for (std::size_t i = 0; i < todos.size(); ++i)
    if (KanbanColumnLayout* column = columnOf(todos[i].statusId)) column->tasks.push_back(i);
  // Each column sorted on its own: ten sorts of a tenth cost less than one of the whole.
  const auto before = [&todos](std::size_t a, std::size_t b) {
    const Todo& x = todos[a];
    const Todo& y = todos[b];
    if (x.position != y.position) return x.position < y.position;
    return x.id > y.id;
  };
  for (KanbanColumnLayout& column : columns) std::sort(column.tasks.begin(), column.tasks.end(), before);
  return columns;
}

std::vector<std::int64_t> dropOrder(std::vector<std::int64_t> column, std::int64_t dropped, std::size_t targetIndex) {
  targetIndex = std::min(targetIndex, column.size());
  std::size_t insertAt = targetIndex;
  if (const auto found = std::find(column.begin(), column.end(), dropped); found != column.end()) {
    const auto j = std::size_t(found - column.begin());
    column.erase(found);
    if (j < targetIndex) insertAt = targetIndex - 1;
  }
  column.insert(column.begin() + std::ptrdiff_t(insertAt), dropped);
  return column;
}

}  // namespace vellora::KanbanOrder
