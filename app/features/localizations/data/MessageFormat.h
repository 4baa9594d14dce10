#pragma once

#include <QString>
#include <QStringView>
#include <initializer_list>
#include <span>

#include "features/localizations/data/MessageTable.h"

namespace vellora {

// Fills message templates and picks plural forms for the message tables.
class MessageFormat {
 public:
  // Replaces every {name} of `pattern` by the argument at the position of `name` in `names`. One pass over the
  // pattern: an argument that itself contains braces is copied as it stands.
  [[nodiscard]] static QString fill(QStringView pattern, std::span<const QStringView> names,
                                    std::initializer_list<QString> arguments);

  // The form of `count` for a table of `localeName`: exactly 1 takes the one-form when there is one; any other
  // count takes the form of its CLDR plural category for the locale's language (one → one, two and few → few,
  // many → many, zero and other → other), and a missing form gives `other`.
  [[nodiscard]] static QStringView pluralForm(QStringView localeName, int count, QStringView other,
                                              const PluralForms& forms);
};

}  // namespace vellora
