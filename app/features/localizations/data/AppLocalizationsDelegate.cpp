#include "features/localizations/data/AppLocalizationsDelegate.h"

#include <QStringList>

#include "core/utils/Futures.h"

namespace vellora {

namespace {

const QStringList& supportedLanguages() {
  static const QStringList languages{"pt", "en", "es", "kk", "ru"};
  return languages;
}

}  // namespace

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const AppLocale& locale) {
  const QString language = locale.canonicalLanguageCode();
  const QString country = locale.canonicalCountryCode();
  if (language == u"pt" && country == u"BR") return std::make_unique<AppLocalizationsPtBr>();
  if (language == u"ru" && country == u"CAT") return std::make_unique<AppLocalizationsRuCat>();
  if (language == u"pt") return std::make_unique<AppLocalizationsPt>();
  if (language == u"en") return std::make_unique<AppLocalizationsEn>();
  if (language == u"es") return std::make_unique<AppLocalizationsEs>();
  if (language == u"kk") return std::make_unique<AppLocalizationsKk>();
  if (language == u"ru") return std::make_unique<AppLocalizationsRu>();
  throw UnsupportedLocaleError("AppLocalizations.delegate failed to load unsupported locale \"" +
                               locale.toString().toStdString() +
                               "\". This is likely an issue with the localizations generation tool. Please report "
                               "it together with the message-table generator's configuration.");
}

QList<AppLocale> AppLocalizationsDelegate::supportedLocales() {
  return {AppLocale("pt", "BR"), AppLocale("en"), AppLocale("es"),       AppLocale("kk"),
          AppLocale("pt"),       AppLocale("ru"), AppLocale("ru", "CAT")};
}

bool AppLocalizationsDelegate::isSupported(const AppLocale& locale) const {
  return supportedLanguages().contains(locale.canonicalLanguageCode());
}

QFuture<std::shared_ptr<const AppLocalizations>> AppLocalizationsDelegate::load(const AppLocale& locale) const {
  return immediateFuture([&] { return std::shared_ptr<const AppLocalizations>(lookupAppLocalizations(locale)); });
}

bool AppLocalizationsDelegate::shouldReload(const AppLocalizationsDelegate&) const { return false; }

}  // namespace vellora
