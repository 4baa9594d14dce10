#pragma once

#include <QStringView>

namespace vellora {

// The plural forms of one plural key besides `other`, which stands in the table's texts. A null view is a
// form the table does not have.
struct PluralForms {
  QStringView one;
  QStringView few;
  QStringView many;
};

// The generated data of one locale's message table. `texts` holds one entry per MessageKey; a null entry is a
// key the table has no text of its own for, answered by `fallback`.
struct MessageTable {
  QStringView localeName;
  const MessageTable* fallback;
  const QStringView* texts;
  const PluralForms* plurals;
};

}  // namespace vellora
