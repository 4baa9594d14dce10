/*
 * Maps the app's language to a QLocale, keeping the territory for Brazil alone: "pt" with "BR"
 * gives pt_BR, other countries are dropped.
 */
#include "features/ai/presentation/AiUiLocale.h"

#include "features/localizations/notifiers/LocaleChanger.h"

namespace vellora {

QLocale uiLocale(const QObject* context) {
  const std::optional<AppLocale> locale = LocaleChanger::ofLocale(context);
  if (!locale) return QLocale(QLocale::English);
  if (locale->countryCode() == QLatin1String("BR")) return QLocale(locale->languageCode() + QStringLiteral("_BR"));
  return QLocale(locale->languageCode());
}

}  // namespace vellora
