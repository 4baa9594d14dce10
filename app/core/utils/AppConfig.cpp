#include "core/utils/AppConfig.h"

#ifndef VELLORA_SITE_URL
#error "VELLORA_SITE_URL is set by app/core/utils/CMakeLists.txt"
#endif

namespace vellora {

QString AppConfig::siteUrl() { return QStringLiteral(VELLORA_SITE_URL); }

QString AppConfig::privacyPolicyUrl(const QString& languageCode) {
  return sitePage(languageCode, QStringLiteral("/privacy"));
}

QString AppConfig::supportUrl(const QString& languageCode) {
  return sitePage(languageCode, QStringLiteral("/support"));
}

QString AppConfig::sitePage(const QString& languageCode, const QString& path) {
  if (languageCode == QLatin1String("ru")) return siteUrl() + path;
  return siteUrl() + QLatin1Char('/') + languageCode + path;
}

}  // namespace vellora
