/*
 * Decides whether a title can be stored and words the refusal.
 */
#include "features/todo/presentation/TodoRules.h"

#include "core/database/rows/Todo.h"
#include "generated/AppLocalizations.h"

namespace vellora {

int TodoRules::titleMaxLength() { return kMaxTodoTitleLength; }

QString TodoRules::titleError(const QString& title, const AppLocalizations& texts) {
  if (title.trimmed().isEmpty()) return texts.cannot_be_empty();
  // The length is that of the untrimmed text, so surrounding spaces use up the limit.
  if (title.size() > titleMaxLength()) return texts.titleTooLong(titleMaxLength());
  return {};
}

}  // namespace vellora
