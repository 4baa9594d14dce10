#pragma once

#include <QDateTime>
#include <cstdint>

#include "core/database/rows/Todo.h"

namespace vellora::test {

// A stored task for the editor's tests: `title` on 6 May 2025 from 10:00 to 11:00 local time, nothing else set.
inline Todo storedTask(std::int64_t id, const QString& title) {
  Todo todo;
  todo.id = id;
  todo.title = title;
  todo.startedAt = QDateTime(QDate(2025, 5, 6), QTime(10, 0), Qt::LocalTime);
  todo.completedAt = todo.startedAt.addSecs(3600);
  return todo;
}

}  // namespace vellora::test
