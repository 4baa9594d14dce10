#pragma once

#include <QString>

namespace vellora {

class AppLocalizations;

// The checks of a name field (projects, statuses), run when the form is submitted.
struct NameRules {
  // The longest names the project and status tables accept, in UTF-16 code units.
  [[nodiscard]] static int projectNameMaxLength();
  [[nodiscard]] static int statusNameMaxLength();

  // The message under the field for `text` in `texts`' words, or an empty text when it may be saved: empty
  // when nothing is left after trimming, the limit when the trimmed name is longer than `maxLength`.
  [[nodiscard]] static QString validate(const QString& text, int maxLength, const AppLocalizations& texts);
};

}  // namespace vellora
