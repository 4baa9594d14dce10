#pragma once

#include <QFuture>
#include <QList>
#include <memory>
#include <stdexcept>

#include "features/localizations/data/AppLocale.h"
#include "generated/AppLocalizations.h"

namespace vellora {

// Raised for a locale whose language has no message table.
class UnsupportedLocaleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A new message table for `locale`: Brazilian Portuguese for pt_BR, cat-speak for ru_CAT, else the table of the
// language alone (any other country is ignored). Throws UnsupportedLocaleError for another language.
[[nodiscard]] std::unique_ptr<AppLocalizations> lookupAppLocalizations(const AppLocale& locale);

// Loads the message table of a locale for a localization scope.
class AppLocalizationsDelegate {
 public:
  // The locales the application offers, in the order it declares them; the first is the fallback.
  [[nodiscard]] static QList<AppLocale> supportedLocales();

  // Whether the locale's language has a table; the country plays no part.
  [[nodiscard]] bool isSupported(const AppLocale& locale) const;
  // An already finished future, so a switch of locale never shows a frame without texts. Fails with
  // UnsupportedLocaleError like lookupAppLocalizations.
  [[nodiscard]] QFuture<std::shared_ptr<const AppLocalizations>> load(const AppLocale& locale) const;
  // Tables never change, so a new delegate never asks for a reload.
  [[nodiscard]] bool shouldReload(const AppLocalizationsDelegate& old) const;
};

}  // namespace vellora
