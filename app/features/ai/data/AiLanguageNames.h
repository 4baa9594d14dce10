#pragma once

#include <QString>
#include <map>

namespace vellora {

// Language code -> display name in one interface language.
using LanguageNameTable = std::map<QString, QString>;

// The name table of an interface language key ("en", "ru", "kk", "es", "pt", "pt_BR"), or null when there is none.
[[nodiscard]] const LanguageNameTable* languageNameTable(const QString& key);

}  // namespace vellora
