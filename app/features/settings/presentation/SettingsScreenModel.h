#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QQmlParserStatus>
#include <QUrl>

#include "features/settings/data/SettingsLinks.h"

namespace vellora {

class BaseAnalytics;

// The settings screen's rules outside its sections' own state: the version line's parts, the theme row's event,
// the language picker's event and the links.
//
//   SettingsScreenModel { id: settings; themeDark: ThemeProvider.dark; onThemeToggleRequested:
//   ThemeProvider.toggleTheme() }
class SettingsScreenModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)

  // The version line's parts: application name, version and build number.
  Q_PROPERTY(QString appName READ appName NOTIFY versionChanged)
  Q_PROPERTY(QString version READ version NOTIFY versionChanged)
  Q_PROPERTY(QString buildNumber READ buildNumber NOTIFY versionChanged)
  // Whether the theme in place is dark; bind it to the theme.
  Q_PROPERTY(bool themeDark READ themeDark WRITE setThemeDark NOTIFY themeDarkChanged)

 public:
  explicit SettingsScreenModel(QObject* parent = nullptr);
  // For tests: events go to `analytics` and links to `launcher`.
  SettingsScreenModel(BaseAnalytics& analytics, SettingsLinks::Launcher launcher, QObject* parent = nullptr);

  [[nodiscard]] QString appName() const { return appName_; }
  [[nodiscard]] QString version() const { return version_; }
  [[nodiscard]] QString buildNumber() const { return buildNumber_; }
  [[nodiscard]] bool themeDark() const { return themeDark_; }
  void setThemeDark(bool dark);

  // Asks for the other theme (themeToggleRequested); once it is in place, logs "toggle_theme_to_" followed by
  // "dark" or "light". A toggle that does not take effect logs nothing.
  Q_INVOKABLE void toggleTheme();
  // Logs "open_language_selection"; the screen then opens the language picker.
  Q_INVOKABLE void openLanguageSelection();
  // Logs the row's event and opens its address for the language of `locale` ("en", "pt_BR", ...); an unknown row
  // does nothing.
  Q_INVOKABLE void openLink(const QString& row, const QString& locale);

  void classBegin() override {}
  void componentComplete() override;

 signals:
  void versionChanged();
  void themeDarkChanged();
  void themeToggleRequested();

 private:
  BaseAnalytics& analytics_;
  SettingsLinks links_;
  QString appName_;
  QString version_;
  QString buildNumber_;
  bool themeDark_ = false;
  bool toggling_ = false;
};

}  // namespace vellora
