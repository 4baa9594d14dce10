/*
 * Maps a priority to its colour, icon and stored name, and a stored name back to a priority.
 */
#include "features/todo/presentation/TodoPriorityIcon.h"

namespace vellora {

QColor TodoPriorityIcon::color(TodoPriorityLevel::Value priority) {
  switch (priority) {
    case TodoPriorityLevel::High:
      return QColor::fromRgba(0xFFF44336);
    case TodoPriorityLevel::Medium:
      return QColor::fromRgba(0xFFFF9800);
    case TodoPriorityLevel::Low:
      break;
  }
  // Low ends here together with any number from QML that is no member, so a value of 7 is drawn
  // green.
  return QColor::fromRgba(0xFF4CAF50);
}

QString TodoPriorityIcon::icon(TodoPriorityLevel::Value priority) {
  switch (priority) {
    case TodoPriorityLevel::High:
      return QStringLiteral("arrow_up");
    case TodoPriorityLevel::Medium:
      return QStringLiteral("dash");
    case TodoPriorityLevel::Low:
      break;
  }
  return QStringLiteral("arrow_down");
}

QString TodoPriorityIcon::name(TodoPriorityLevel::Value priority) {
  // The conversion is a plain cast, which holds while both enums keep the same order.
  return todoPriorityName(TodoPriorityLevel::toTodoPriority(priority));
}

TodoPriorityLevel::Value TodoPriorityIcon::fromName(const QString& name) {
  return TodoPriorityLevel::fromTodoPriority(todoPriorityFromName(name).value_or(TodoPriority::low));
}

}  // namespace vellora
