/*
 * Ties each settings link to a row name, an analytics event and an address, and opens it. Names
 * and events sit in one table, while addresses come from a switch over build-time macros and
 * AppConfig, where the language code matters only for the support and privacy pages. open brings
 * the two together: the event first, then the launcher.
 */
#include "features/settings/data/SettingsLinks.h"

#include <array>
#include <utility>

#include "core/analytics/BaseAnalytics.h"
#include "core/utils/AppConfig.h"

#if !defined(VELLORA_WEB_URL) || !defined(VELLORA_STORE_URL) || !defined(VELLORA_TELEGRAM_URL) || \
    !defined(VELLORA_DEVELOPERS_URL)
#error "The link addresses are set by app/features/settings/data/CMakeLists.txt"
#endif

namespace vellora {

namespace {

struct LinkInfo {
  SettingsLinks::Link link;
  const char* name;
  const char* event;
};

// The entries must stand in the order of the Link enumerators, because infoOf uses the enum value
// as index: Link::web is 2 and so needs the third entry. An empty event means that open logs
// nothing.
constexpr std::array<LinkInfo, 7> kLinks{{
    {SettingsLinks::Link::support, "support", "open_support"},
    {SettingsLinks::Link::privacyPolicy, "privacyPolicy", ""},
    {SettingsLinks::Link::web, "web", "open_web_platform"},
    {SettingsLinks::Link::apple, "apple", "open_apple_platform"},
    {SettingsLinks::Link::macos, "macos", "open_macos_platform"},
    {SettingsLinks::Link::telegram, "telegram", "open_telegram"},
    {SettingsLinks::Link::developers, "developers", "open_developers"},
}};

const LinkInfo& infoOf(SettingsLinks::Link link) { return kLinks[static_cast<std::size_t>(link)]; }

}  // namespace

SettingsLinks::SettingsLinks(BaseAnalytics& analytics, Launcher launcher)
    : analytics_(analytics), launcher_(std::move(launcher)) {}

QUrl SettingsLinks::address(Link link, const QString& languageCode) {
  switch (link) {
    case Link::support:
      return QUrl(AppConfig::supportUrl(languageCode));
    case Link::privacyPolicy:
      return QUrl(AppConfig::privacyPolicyUrl(languageCode));
    case Link::web:
      return QUrl(QStringLiteral(VELLORA_WEB_URL));
    // The Apple and macOS rows lead to the same store listing.
    case Link::apple:
    case Link::macos:
      return QUrl(QStringLiteral(VELLORA_STORE_URL));
    case Link::telegram:
      return QUrl(QStringLiteral(VELLORA_TELEGRAM_URL));
    case Link::developers:
      return QUrl(QStringLiteral(VELLORA_DEVELOPERS_URL));
  }
  // Only a value outside the enumerators gets here, and it yields an empty QUrl.
  return {};
}

QString SettingsLinks::event(Link link) { return QString::fromLatin1(infoOf(link).event); }

// Without a match `link` keeps the caller's value, so the result has to be checked before using
// it. The comparison is case-sensitive.
bool SettingsLinks::fromName(const QString& name, Link& link) {
  for (const LinkInfo& info : kLinks) {
    if (name == QLatin1String(info.name)) {
      link = info.link;
      return true;
    }
  }
  return false;
}

void SettingsLinks::open(Link link, const QString& languageCode) const {
  if (const QString name = event(link); !name.isEmpty()) analytics_.logEvent(name);
  // Calling an empty std::function would throw, so without a launcher the event is still logged
  // and nothing opens.
  if (launcher_) launcher_(address(link, languageCode));
}

}  // namespace vellora
