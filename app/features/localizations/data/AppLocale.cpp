#include "features/localizations/data/AppLocale.h"

#include <QHash>

namespace vellora {

namespace {

// Deprecated two-letter language subtags and deprecated region subtags of the language subtag registry, with
// their preferred values. None of them maps onto a language the application has texts for.
const QHash<QString, QString>& deprecatedLanguages() {
  static const QHash<QString, QString> map{
      {"in", "id"}, {"iw", "he"}, {"ji", "yi"}, {"jw", "jv"}, {"mo", "ro"},
  };
  return map;
}

const QHash<QString, QString>& deprecatedRegions() {
  static const QHash<QString, QString> map{
      {"BU", "MM"}, {"DD", "DE"}, {"FX", "FR"}, {"TP", "TL"}, {"YD", "YE"}, {"ZR", "CD"},
  };
  return map;
}

}  // namespace

AppLocale::AppLocale(QString languageCode, QString countryCode)
    : languageCode_(std::move(languageCode)), countryCode_(std::move(countryCode)) {}

AppLocale AppLocale::parse(QStringView text) {
  const qsizetype first = text.indexOf(u'_');
  if (first < 0) return AppLocale(text.toString());
  const QStringView rest = text.sliced(first + 1);
  const qsizetype second = rest.indexOf(u'_');
  return AppLocale(text.first(first).toString(), (second < 0 ? rest : rest.first(second)).toString());
}

QString AppLocale::canonicalLanguageCode() const { return deprecatedLanguages().value(languageCode_, languageCode_); }

QString AppLocale::canonicalCountryCode() const { return deprecatedRegions().value(countryCode_, countryCode_); }

QString AppLocale::toString() const {
  return countryCode_.isEmpty() ? languageCode_ : languageCode_ + u'_' + countryCode_;
}

bool operator==(const AppLocale& a, const AppLocale& b) {
  return a.canonicalLanguageCode() == b.canonicalLanguageCode() && a.canonicalCountryCode() == b.canonicalCountryCode();
}

}  // namespace vellora
