#pragma once

#include <QString>
#include <QStringView>

namespace vellora {

// A locale as the application names it: a language code and an optional country code. Its text form joins them
// with "_" ("en", "pt_BR", "ru_CAT"); the country may be a code of the application's own ("CAT").
class AppLocale {
 public:
  AppLocale() = default;
  explicit AppLocale(QString languageCode, QString countryCode = {});

  // Splits a stored text at every "_": the first piece is the language, the second the country; further pieces
  // are ignored.
  [[nodiscard]] static AppLocale parse(QStringView text);

  [[nodiscard]] const QString& languageCode() const { return languageCode_; }
  [[nodiscard]] const QString& countryCode() const { return countryCode_; }
  // The codes with deprecated registry subtags read as their preferred values ("iw" as "he", "DD" as "DE").
  [[nodiscard]] QString canonicalLanguageCode() const;
  [[nodiscard]] QString canonicalCountryCode() const;
  [[nodiscard]] bool hasCountry() const { return !countryCode_.isEmpty(); }

  [[nodiscard]] QString toString() const;

  // Locales are equal when their canonical codes are.
  friend bool operator==(const AppLocale& a, const AppLocale& b);

 private:
  QString languageCode_;
  QString countryCode_;
};

}  // namespace vellora
