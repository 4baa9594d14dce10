#pragma once

#include <QDateTime>
#include <QFlags>
#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/database/rows/Todo.h"

namespace vellora {

// The fields of a task that a form edits, one flag each. `reminder` is the reminder's lead before the start, so a
// start moved without it keeps the lead; `relations` is the list of related tasks.
enum class TodoField : unsigned {
  title = 1u << 0,
  description = 1u << 1,
  startedAt = 1u << 2,
  completedAt = 1u << 3,
  reminder = 1u << 4,
  priority = 1u << 5,
  isUrgent = 1u << 6,
  status = 1u << 7,
  relations = 1u << 8,
};
Q_DECLARE_FLAGS(TodoFields, TodoField)
Q_DECLARE_OPERATORS_FOR_FLAGS(TodoFields)

// What a caller of TodoRepository::updateTodoById wants a task to become. It names neither the project nor the
// board position: an update keeps both.
struct UpdateTodoParams {
  // The replacements of UpdateTodoParams::copyWith: each value given replaces the old one, each one left empty
  // keeps it (so a copy never clears the description, the status or the reminder).
  struct Changes {
    std::optional<QString> title = {};
    std::optional<QString> description = {};
    std::optional<QDateTime> startedAt = {};
    std::optional<QDateTime> completedAt = {};
    std::optional<std::chrono::milliseconds> notifyBefore = {};
    std::optional<TodoPriority> priority = {};
    std::optional<bool> isUrgent = {};
    std::optional<std::int64_t> statusId = {};
  };

  std::int64_t id = 0;
  QString title = {};
  std::optional<QString> description = {};  // empty clears the stored description
  QDateTime startedAt = {};
  QDateTime completedAt = {};
  // How long before the start the reminder fires; empty clears the stored reminder.
  std::optional<std::chrono::milliseconds> notifyBefore = {};
  TodoPriority priority = TodoPriority::low;
  bool isUrgent = false;
  std::optional<std::int64_t> statusId = {};  // empty clears the stored status
  // The task's complete new list of related tasks.
  std::vector<std::int64_t> relatedTodoIds = {};

  // The stored task unchanged: its lead is its start minus its reminder time; the related ids are empty, so a
  // caller that keeps the relations fills them in itself.
  [[nodiscard]] static UpdateTodoParams fromTodo(const Todo& todo);

  // A copy with the given values replaced; `relatedTodoIds` is always taken as passed.
  [[nodiscard]] UpdateTodoParams copyWith(const Changes& changes, std::vector<std::int64_t> relatedTodoIds) const;

  // A copy that takes `fields` from `other` and keeps its own values for the rest; the id stays this one's.
  [[nodiscard]] UpdateTodoParams withFieldsOf(const UpdateTodoParams& other, TodoFields fields) const;

  // The update row: every field of the task except its project, position and the times it keeps itself. The
  // reminder time is always written: start minus lead, or NULL without a lead.
  [[nodiscard]] TodosCompanion toCompanion() const;

  friend bool operator==(const UpdateTodoParams&, const UpdateTodoParams&) = default;
};

}  // namespace vellora
