#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace vellora {

// The display name of a language code in the interface language of `locale`, first letter upper-cased. Falls
// back to the English name, then to the code itself.
[[nodiscard]] QString languageName(const QString& code, const QLocale& locale);

// A model's language codes in display order: the interface language first, then Russian, English, Spanish,
// Portuguese and Kazakh, then the rest; within a rank by localized name, compared code unit by code unit.
[[nodiscard]] QStringList orderedLanguageCodes(const QStringList& codes, const QLocale& locale);

// The localized names of `codes` in display order (the first three are the badges).
[[nodiscard]] QStringList orderedLanguageNames(const QStringList& codes, const QLocale& locale);

// The tooltip of the language count: every localized name in display order, joined by ", ".
[[nodiscard]] QString languagesTooltip(const QStringList& codes, const QLocale& locale);

}  // namespace vellora
