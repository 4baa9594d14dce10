#pragma once

#include <QString>

namespace vellora {

// Addresses of the product's web pages. The base address (scheme and host, no trailing slash) is a build
// setting: the CMake cache variable VELLORA_SITE_URL.
class AppConfig {
 public:
  [[nodiscard]] static QString siteUrl();
  // The privacy page for an interface language code such as "en" or "ru".
  [[nodiscard]] static QString privacyPolicyUrl(const QString& languageCode);
  // The support page for an interface language code.
  [[nodiscard]] static QString supportUrl(const QString& languageCode);

 private:
  // Russian pages sit at the site's root; every other language has its code as the first path segment.
  static QString sitePage(const QString& languageCode, const QString& path);
};

}  // namespace vellora
