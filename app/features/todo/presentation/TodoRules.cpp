#include "features/todo/presentation/TodoRules.h"

#include "core/database/rows/Todo.h"

namespace vellora {

int TodoRules::titleMaxLength() { return kMaxTodoTitleLength; }

QString TodoRules::titleError(const QString& title, const QString& emptyMessage) {
  if (title.isEmpty()) return emptyMessage;
  // The words the table uses when it refuses a title, so the form and a direct write say the same thing.
  if (title.size() > titleMaxLength())
    return QStringLiteral("Must at most be %1 characters long.").arg(titleMaxLength());
  return {};
}

}  // namespace vellora
