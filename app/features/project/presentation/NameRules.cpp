/*
 * Checks a typed name against a limit the caller passes in, and returns the message to show, if
 * there is one.
 */
#include "features/project/presentation/NameRules.h"

#include "core/database/rows/Project.h"
#include "core/database/rows/TodoStatusData.h"
#include "generated/AppLocalizations.h"

namespace vellora {

int NameRules::projectNameMaxLength() { return kMaxProjectNameLength; }

int NameRules::statusNameMaxLength() { return kMaxStatusNameLength; }

QString NameRules::validate(const QString& text, int maxLength, const AppLocalizations& texts) {
  const QString name = text.trimmed();
  if (name.isEmpty()) return texts.cannot_be_empty();
  // The limit is inclusive: with 5, "  abcde " passes and "abcdef" does not.
  if (name.size() > maxLength) return texts.titleTooLong(maxLength);
  return {};
}

}  // namespace vellora
