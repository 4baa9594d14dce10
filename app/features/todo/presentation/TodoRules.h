#pragma once

#include <QString>

namespace vellora {

// The checks a task form runs before it writes.
struct TodoRules {
  // The longest title the task table accepts, in UTF-16 code units.
  [[nodiscard]] static int titleMaxLength();
  // The message for a title that cannot be stored, or an empty text: `emptyMessage` for no text at all (spaces
  // are a title), the table's own wording for a title over the limit.
  [[nodiscard]] static QString titleError(const QString& title, const QString& emptyMessage);
};

}  // namespace vellora
