#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/database/rows/Todo.h"

namespace vellora::test {

// A task row as the repository lists it, for tests that hand rows to a notifier, a model or a layout without a
// database: the id, the title "Task <id>" unless one is given, and every other field as a new row has it.
//
//   Todo row = TaskRow(3).inProject(1).during(start, end);
class TaskRow {
 public:
  explicit TaskRow(std::int64_t id) {
    todo_.id = id;
    todo_.title = QStringLiteral("Task %1").arg(id);
  }

  TaskRow& titled(QString title) {
    todo_.title = std::move(title);
    return *this;
  }
  TaskRow& inProject(std::optional<std::int64_t> projectId) {
    todo_.projectId = projectId;
    return *this;
  }
  TaskRow& inStatus(std::optional<std::int64_t> statusId) {
    todo_.statusId = statusId;
    return *this;
  }
  // Its start and end.
  TaskRow& during(QDateTime start, QDateTime end) {
    todo_.startedAt = std::move(start);
    todo_.completedAt = std::move(end);
    return *this;
  }
  // Its place within a board column.
  TaskRow& at(std::int64_t position) {
    todo_.position = position;
    return *this;
  }
  TaskRow& withPriority(TodoPriority priority) {
    todo_.priority = priority;
    return *this;
  }

  // NOLINTNEXTLINE(google-explicit-constructor): a row reads as the Todo it builds.
  operator Todo() const { return todo_; }

 private:
  Todo todo_;
};

}  // namespace vellora::test
