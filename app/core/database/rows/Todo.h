#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <utility>

#include "core/database/Cell.h"
#include "core/database/TodoPriority.h"

namespace vellora {

// A task. `completedAt` is the planned end of its time span, not a completion mark. A Todo may also be built
// without a stored row, for a task that is only proposed.
struct Todo {
  std::int64_t id = 0;
  QString title;
  std::optional<QString> description;
  QDateTime startedAt;
  QDateTime completedAt;
  QDateTime createdAt;
  std::optional<QDateTime> updatedAt;  // set only by rescheduling
  std::optional<QDateTime> deletedAt;  // never written
  std::optional<QDateTime> notificationAt;
  TodoPriority priority = TodoPriority::low;
  bool isUrgent = false;
  std::int64_t position = 0;  // order within a board column
  std::optional<std::int64_t> statusId;
  std::optional<std::int64_t> projectId;

  friend bool operator==(const Todo&, const Todo&) = default;
};

// A partial todos row.
struct TodosCompanion {
  using Row = Todo;
  Cell<std::int64_t> id = {};
  Cell<QString> title = {};
  Cell<QString> description = {};
  Cell<QDateTime> startedAt = {};
  Cell<QDateTime> completedAt = {};
  Cell<QDateTime> createdAt = {};
  Cell<QDateTime> updatedAt = {};
  Cell<QDateTime> deletedAt = {};
  Cell<QDateTime> notificationAt = {};
  Cell<TodoPriority> priority = {};
  Cell<bool> isUrgent = {};
  Cell<std::int64_t> position = {};
  Cell<std::int64_t> statusId = {};
  Cell<std::int64_t> projectId = {};

  [[nodiscard]] static TodosCompanion insert(QString title, QDateTime startedAt, QDateTime completedAt) {
    TodosCompanion row;
    row.title = std::move(title);
    row.startedAt = std::move(startedAt);
    row.completedAt = std::move(completedAt);
    return row;
  }
  friend bool operator==(const TodosCompanion&, const TodosCompanion&) = default;
};

// The longest task title, in UTF-16 code units.
inline constexpr int kMaxTodoTitleLength = 255;
// The longest task description, in UTF-16 code units; a longer one is refused like an overlong title.
inline constexpr int kMaxTodoDescriptionLength = 65536;

// The text forms for diagnostics and test failures, e.g. `Todo(id: 1, ...)`; written by the row codec.
std::ostream& operator<<(std::ostream& out, const Todo& row);
std::ostream& operator<<(std::ostream& out, const TodosCompanion& row);

}  // namespace vellora
