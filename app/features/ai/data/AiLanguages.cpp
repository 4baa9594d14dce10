#include "features/ai/data/AiLanguages.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "features/ai/data/AiLanguageNames.h"

namespace vellora {

namespace {

QString languageCode(const QLocale& locale) { return QLocale::languageToCode(locale.language()); }

QString tableKey(const QLocale& locale) {
  const QString language = languageCode(locale);
  if (language == QLatin1String("pt") && locale.territory() == QLocale::Brazil) return QStringLiteral("pt_BR");
  return language;
}

std::optional<QString> lookUp(const LanguageNameTable* table, const QString& code) {
  if (table == nullptr) return std::nullopt;
  const auto it = table->find(code);
  if (it == table->end()) return std::nullopt;
  return it->second;
}

int rank(const QString& code, const QString& uiLanguage) {
  if (code == uiLanguage) return 0;
  static const QStringList preferred{QStringLiteral("ru"), QStringLiteral("en"), QStringLiteral("es"),
                                     QStringLiteral("pt"), QStringLiteral("kk")};
  const qsizetype index = preferred.indexOf(code);
  return index < 0 ? 6 : static_cast<int>(index) + 1;
}

struct RankedName {
  int rank;
  QString name;
  QString code;
};

std::vector<RankedName> ranked(const QStringList& codes, const QLocale& locale) {
  const QString uiLanguage = languageCode(locale);
  std::vector<RankedName> result;
  result.reserve(static_cast<std::size_t>(codes.size()));
  for (const QString& code : codes) result.push_back({rank(code, uiLanguage), languageName(code, locale), code});
  // QString's operator< compares UTF-16 code units, so accented capitals sort after "Z".
  std::stable_sort(result.begin(), result.end(), [](const RankedName& a, const RankedName& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    return a.name < b.name;
  });
  return result;
}

}  // namespace

QString languageName(const QString& code, const QLocale& locale) {
  QString name = lookUp(languageNameTable(tableKey(locale)), code)
                     .value_or(lookUp(languageNameTable(QStringLiteral("en")), code).value_or(code));
  if (!name.isEmpty()) name[0] = name[0].toUpper();
  return name;
}

QStringList orderedLanguageCodes(const QStringList& codes, const QLocale& locale) {
  QStringList result;
  for (const RankedName& entry : ranked(codes, locale)) result.append(entry.code);
  return result;
}

QStringList orderedLanguageNames(const QStringList& codes, const QLocale& locale) {
  QStringList result;
  for (const RankedName& entry : ranked(codes, locale)) result.append(entry.name);
  return result;
}

QString languagesTooltip(const QStringList& codes, const QLocale& locale) {
  return orderedLanguageNames(codes, locale).join(QStringLiteral(", "));
}

}  // namespace vellora
