#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/database/rows/Todo.h"

namespace vellora {

// What a caller of TodoRepository::createTodo wants stored: the task's values and the tasks to relate it to.
struct CreateTodoParams {
  QString title = {};
  std::optional<QString> description = {};
  QDateTime startedAt = {};
  QDateTime completedAt = {};
  // How long before the start the reminder fires; empty means no reminder.
  std::optional<std::chrono::milliseconds> notifyBefore = {};
  TodoPriority priority = TodoPriority::low;
  bool isUrgent = false;
  std::optional<std::int64_t> statusId = {};
  std::optional<std::int64_t> projectId = {};
  // Related tasks, in the order the links are made.
  std::vector<std::int64_t> relatedTodoIds = {};

  // The insert row: the reminder is stored as start minus lead; id, creation time and board position take the
  // table's defaults.
  [[nodiscard]] TodosCompanion toCompanion() const;
  // Throws InvalidDataError, as the insert would, when the row cannot be stored (a title or description
  // outside its length, an invalid time); whether the project, status and related tasks exist is the
  // repository's check.
  void validate() const;

  friend bool operator==(const CreateTodoParams&, const CreateTodoParams&) = default;
};

}  // namespace vellora
