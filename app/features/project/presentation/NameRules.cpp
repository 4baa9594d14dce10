#include "features/project/presentation/NameRules.h"

#include "core/database/rows/Project.h"
#include "core/database/rows/TodoStatusData.h"

namespace vellora {

int NameRules::projectNameMaxLength() { return kMaxProjectNameLength; }

int NameRules::statusNameMaxLength() { return kMaxStatusNameLength; }

QString NameRules::validate(const QString& text, int maxLength, const QString& emptyMessage) {
  const QString name = text.trimmed();
  if (name.isEmpty()) return emptyMessage;
  // The same words the table uses when it refuses a name, so a form and a direct write say the same thing.
  if (name.size() > maxLength) return QStringLiteral("Must at most be %1 characters long.").arg(maxLength);
  return {};
}

}  // namespace vellora
