#pragma once

#include <optional>
#include <vector>

#include "core/database/rows/Todo.h"
#include "core/database/rows/TodoStatusData.h"
#include "core/ui/KeyedRowsModel.h"
#include "features/todo/data/TodoRepositoryEvent.h"

namespace vellora {

// Task cards for QML, one row per task in list order, keyed by the task's id. Roles: "todoId"; "title";
// "priority" ("low", "medium" or "high"); "startTime" and "endTime" (HH:mm); "statusName" and "statusColor" (the
// task's status among the given ones; empty and transparent without one); "isUrgent".
class TodoRowsModel : public KeyedRowsModel<Todo, &Todo::id> {
 public:
  explicit TodoRowsModel(QObject* parent = nullptr);

  // Follows one change event the way the task list patches itself (TodoListNotifier::patch), row by row,
  // without comparing the rest of the list.
  void apply(const TodoRepositoryEvent& event, std::optional<std::int64_t> listedProjectId);
  // The statuses the cards' badges are looked up in.
  void setStatuses(std::vector<TodoStatusData> statuses);

 private:
  [[nodiscard]] const TodoStatusData* statusOf(const Todo& todo) const;

  std::vector<TodoStatusData> statuses_;
};

}  // namespace vellora
