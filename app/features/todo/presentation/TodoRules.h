#pragma once

#include <QString>

namespace vellora {

class AppLocalizations;

// The checks a task form runs before it writes.
struct TodoRules {
  // The longest title the task table accepts, in UTF-16 code units.
  [[nodiscard]] static int titleMaxLength();
  // Why a title cannot be stored, in `texts`' words, or an empty text when it can: a title of nothing but
  // spaces is as empty as no text, and a title over the limit says the limit.
  [[nodiscard]] static QString titleError(const QString& title, const AppLocalizations& texts);
};

}  // namespace vellora
