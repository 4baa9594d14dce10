#pragma once

#include <vector>

#include "core/database/rows/Todo.h"
#include "core/database/rows/TodoStatusData.h"
#include "core/ui/KeyedRowsModel.h"
#include "features/todo/notifiers/TodoListChanges.h"

namespace vellora {

// Task cards for QML, one row per task in list order, keyed by the task's id. Roles: "todoId"; "title";
// "priority" ("low", "medium" or "high"); "startTime" and "endTime" (HH:mm); "statusName" and "statusColor" (the
// task's status among the given ones; empty and transparent without one); "isUrgent".
class TodoRowsModel : public KeyedRowsModel<Todo, &Todo::id> {
 public:
  // The cards a list filled from empty shows at once: more than the tallest window holds.
  static constexpr int kFirstRows = 48;

  explicit TodoRowsModel(QObject* parent = nullptr);

  // Shows `todos` in their order, patched from the shown cards (setRows). An empty list that gets more than
  // kFirstRows tasks takes the first kFirstRows at once and the rest in one insertion a turn of the event loop
  // later, so that the first cards are drawn before every task has been made into a row; a patch (apply) that
  // comes meanwhile lands in whichever part holds its task, and a newer list replaces what is still to come.
  void showTodos(std::vector<Todo> todos);
  // Tasks of the shown list whose rows have not been inserted yet.
  [[nodiscard]] int pendingCount() const { return int(pending_.size()); }

  // Follows the changes the task list was patched with (TodoListNotifier::patched) in one pass over the cards,
  // without comparing the rest of the list; the cards still to come take their replacements and removals.
  void apply(const TodoListChanges& changes);
  // The statuses the cards' badges are looked up in.
  void setStatuses(std::vector<TodoStatusData> statuses);

 private:
  [[nodiscard]] const TodoStatusData* statusOf(const Todo& todo) const;
  void insertPending();

  std::vector<TodoStatusData> statuses_;
  // The rest of the list that showTodos inserts a turn later, in order.
  std::vector<Todo> pending_;
  // Counts the lists shown; a pending insertion of an older one is dropped.
  int shown_ = 0;
};

}  // namespace vellora
