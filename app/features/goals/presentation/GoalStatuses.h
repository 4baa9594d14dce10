#pragma once

#include <QColor>
#include <optional>
#include <vector>

#include "core/database/rows/Todo.h"
#include "core/database/rows/TodoStatusData.h"

namespace vellora {

// The active project's statuses as the goals screens read them: the last one is the column of finished tasks.
// A task without a known status is never done and takes the fallback colour.
class GoalStatuses {
 public:
  GoalStatuses() = default;
  GoalStatuses(std::vector<TodoStatusData> statuses, QColor fallback)
      : statuses_(std::move(statuses)), fallback_(fallback) {}

  // The status whose id is the task's status id, or null.
  [[nodiscard]] const TodoStatusData* of(const Todo& todo) const;
  // The task's status is the list's last one; false while there are no statuses.
  [[nodiscard]] bool isDone(const Todo& todo) const;
  // The colour of the task's status, or the fallback colour without a known one.
  [[nodiscard]] QColor color(const Todo& todo) const;
  [[nodiscard]] QColor fallback() const { return fallback_; }

  friend bool operator==(const GoalStatuses&, const GoalStatuses&) = default;

 private:
  std::vector<TodoStatusData> statuses_;
  QColor fallback_;
};

}  // namespace vellora
