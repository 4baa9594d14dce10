/*
 * Backs the settings screen's version line, theme row, language row and links. A theme toggle is a
 * round trip: toggleTheme raises toggling_ and emits a request, and the event is logged only when
 * setThemeDark comes back with a changed value. Links are looked up by row name and handed to
 * SettingsLinks.
 */
#include "features/settings/presentation/SettingsScreenModel.h"

#include <QCoreApplication>
#include <QDesktopServices>

#include "core/analytics/Analytics.h"
#include "features/settings/notifiers/SettingsProviders.h"

namespace vellora {

SettingsScreenModel::SettingsScreenModel(QObject* parent)
    : SettingsScreenModel(
          analytics(), [](const QUrl& url) { return QDesktopServices::openUrl(url); }, parent) {}

// version_ must stay declared before buildNumber_, which is cut from it during initialization: the
// part after the last dot, so "1.4.27" gives "27".
SettingsScreenModel::SettingsScreenModel(BaseAnalytics& analytics, SettingsLinks::Launcher launcher, QObject* parent)
    : QObject(parent),
      analytics_(analytics),
      links_(analytics, std::move(launcher)),
      appName_(QCoreApplication::applicationName()),
      version_(QCoreApplication::applicationVersion()),
      buildNumber_(version_.section(QLatin1Char('.'), -1)) {}

void SettingsScreenModel::componentComplete() {
  const SettingsServices* services = settingsServicesOf(this);
  // An empty version counts as no package information, so the three parts are replaced together or
  // not at all.
  if (services == nullptr || services->packageInfo.version.isEmpty()) return;
  appName_ = services->packageInfo.appName;
  version_ = services->packageInfo.version;
  buildNumber_ = services->packageInfo.buildNumber;
  emit versionChanged();
}

void SettingsScreenModel::setThemeDark(bool dark) {
  if (dark == themeDark_) return;
  themeDark_ = dark;
  emit themeDarkChanged();
  // A theme change that toggleTheme did not ask for, such as the first binding to a dark theme,
  // finds the flag down and logs nothing.
  if (toggling_) {
    toggling_ = false;
    analytics_.logEvent(QStringLiteral("toggle_theme_to_") + (dark ? QStringLiteral("dark") : QStringLiteral("light")));
  }
}

void SettingsScreenModel::toggleTheme() {
  toggling_ = true;
  emit themeToggleRequested();
}

void SettingsScreenModel::openLanguageSelection() { analytics_.logEvent(QStringLiteral("open_language_selection")); }

void SettingsScreenModel::openLink(const QString& row, const QString& locale) {
  SettingsLinks::Link link{};
  // "pt_BR" opens the Portuguese pages: only the language code counts.
  if (SettingsLinks::fromName(row, link)) links_.open(link, locale.section(QLatin1Char('_'), 0, 0));
}

}  // namespace vellora
