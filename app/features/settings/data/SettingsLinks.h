#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace vellora {

class BaseAnalytics;

// The settings' links to the product's pages and channels. Each opens in the system's default handler; the
// launch is not awaited and its failure is not shown. The addresses of the web version, the store listing, the
// Telegram channel and the developers' site are build settings (VELLORA_WEB_URL, VELLORA_STORE_URL,
// VELLORA_TELEGRAM_URL, VELLORA_DEVELOPERS_URL); support and privacy pages come from AppConfig.
class SettingsLinks {
 public:
  // Opens an address; the desktop's default handler unless a test gives its own.
  using Launcher = std::function<bool(const QUrl&)>;

  enum class Link { support, privacyPolicy, web, apple, macos, telegram, developers };

  SettingsLinks(BaseAnalytics& analytics, Launcher launcher);

  // The address of a link for an interface language code ("en", "ru", ...).
  [[nodiscard]] static QUrl address(Link link, const QString& languageCode);
  // The analytics event logged before the link opens; empty for the privacy page, which logs none.
  [[nodiscard]] static QString event(Link link);
  // The link of a row name ("support", "privacyPolicy", "web", "apple", "macos", "telegram", "developers").
  [[nodiscard]] static bool fromName(const QString& name, Link& link);

  // Logs the link's event, then opens its address.
  void open(Link link, const QString& languageCode) const;

 private:
  BaseAnalytics& analytics_;
  Launcher launcher_;
};

}  // namespace vellora
