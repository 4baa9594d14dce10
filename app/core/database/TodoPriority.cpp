#include "core/database/TodoPriority.h"

namespace vellora {

QString todoPriorityName(TodoPriority priority) {
  switch (priority) {
    case TodoPriority::low:
      return QStringLiteral("low");
    case TodoPriority::medium:
      return QStringLiteral("medium");
    case TodoPriority::high:
      return QStringLiteral("high");
  }
  return {};
}

QString todoPriorityText(TodoPriority priority) { return QStringLiteral("TodoPriority.") + todoPriorityName(priority); }

std::optional<TodoPriority> todoPriorityFromName(QStringView name) {
  for (const TodoPriority p : {TodoPriority::low, TodoPriority::medium, TodoPriority::high}) {
    if (name == todoPriorityName(p)) return p;
  }
  return std::nullopt;
}

}  // namespace vellora
