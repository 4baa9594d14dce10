#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariantAnimation>
#include <QVariantList>
#include <QVariantMap>

#include "core/theme/AppTheme.h"

class QQmlEngine;
class QJSEngine;

namespace vellora {

class ThemeScope;

// The theme as QML sees it: the singleton `ThemeProvider` of the module Vellora. Colours are the displayed ones:
// after a theme change they blend from the old theme to the new one over `animationDuration` milliseconds.
// Every QML engine needs a ThemeScope attached before it loads a file that uses the kit (attach()).
//
//   import Vellora
//   Rectangle { color: ThemeProvider.surface }
//   readonly property bool wide: ThemeProvider.isDesktop(Window.width)
//   onClicked: ThemeProvider.toggleTheme()
class ThemeProvider : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

  // Whether the theme in place (the animation's target) is the dark one.
  Q_PROPERTY(bool dark READ dark NOTIFY colorsChanged)
  // The six colour roles.
  Q_PROPERTY(QColor background READ background NOTIFY colorsChanged)
  Q_PROPERTY(QColor foreground READ foreground NOTIFY colorsChanged)
  Q_PROPERTY(QColor surface READ surface NOTIFY colorsChanged)
  Q_PROPERTY(QColor secondaryForeground READ secondaryForeground NOTIFY colorsChanged)
  Q_PROPERTY(QColor hint READ hint NOTIFY colorsChanged)
  Q_PROPERTY(QColor surfaceVariant READ surfaceVariant NOTIFY colorsChanged)
  // Button styles by type name: buttons["primary"].background / .foreground / .shadow.
  Q_PROPERTY(QVariantMap buttons READ buttons NOTIFY colorsChanged)
  // The seed colour scheme: primary, onPrimary, error, onError, surface, onSurface, outline, and dark (bool).
  Q_PROPERTY(QVariantMap colorScheme READ colorScheme NOTIFY colorsChanged)
  // Text, icon, page and app bar colours.
  Q_PROPERTY(QColor textColor READ textColor NOTIFY colorsChanged)
  Q_PROPERTY(QColor iconColor READ iconColor NOTIFY colorsChanged)
  Q_PROPERTY(QColor scaffoldBackground READ scaffoldBackground NOTIFY colorsChanged)
  Q_PROPERTY(QColor appBarBackground READ appBarBackground NOTIFY colorsChanged)
  Q_PROPERTY(QColor appBarForeground READ appBarForeground NOTIFY colorsChanged)
  // Text styles by role name: textStyles["bodyMedium"].size / .weight / .lineHeight / .family.
  Q_PROPERTY(QVariantMap textStyles READ textStyles CONSTANT)
  // The same styles indexed by TextRole, as AppText reads them: textStyleList[TextRole.BodyMedium].size.
  Q_PROPERTY(QVariantList textStyleList READ textStyleList CONSTANT)
  // Text colours indexed by TextTone: textTones[TextTone.Hint].
  Q_PROPERTY(QVariantList textTones READ textTones NOTIFY colorsChanged)
  // Font families: every text, and the kit's labels, badges and button texts.
  Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
  Q_PROPERTY(QString semiBoldFamily READ semiBoldFamily CONSTANT)
  // Corner radii of dialogs (all corners) and bottom sheets (top corners).
  Q_PROPERTY(double dialogRadius READ dialogRadius CONSTANT)
  Q_PROPERTY(double bottomSheetRadius READ bottomSheetRadius CONSTANT)
  // Length of the blend after a theme change; 0 switches at once.
  Q_PROPERTY(int animationDuration READ animationDuration WRITE setAnimationDuration NOTIFY animationDurationChanged)

 public:
  explicit ThemeProvider(ThemeScope* scope, QObject* parent = nullptr);

  // Makes `scope` the one that ThemeProvider serves in `engine`; call before loading QML into it. In a GUI
  // application it also installs the fonts behind fontFamily and semiBoldFamily (installAppFonts()).
  static void attach(QQmlEngine& engine, ThemeScope& scope);
  // QML's factory: the provider of the scope attached to the engine (none, and an error, without one).
  static ThemeProvider* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

  [[nodiscard]] const AppTheme& displayedTheme() const { return displayed_; }

  [[nodiscard]] bool dark() const;
  [[nodiscard]] QColor background() const;
  [[nodiscard]] QColor foreground() const;
  [[nodiscard]] QColor surface() const;
  [[nodiscard]] QColor secondaryForeground() const;
  [[nodiscard]] QColor hint() const;
  [[nodiscard]] QColor surfaceVariant() const;
  [[nodiscard]] QVariantMap buttons() const;
  [[nodiscard]] QVariantMap colorScheme() const;
  [[nodiscard]] QColor textColor() const { return displayed_.textColor; }
  [[nodiscard]] QColor iconColor() const { return displayed_.iconColor; }
  [[nodiscard]] QColor scaffoldBackground() const { return displayed_.scaffoldBackground; }
  [[nodiscard]] QColor appBarBackground() const { return displayed_.appBar.background; }
  [[nodiscard]] QColor appBarForeground() const { return displayed_.appBar.foreground; }
  [[nodiscard]] QVariantMap textStyles() const;
  [[nodiscard]] QVariantList textStyleList() const;
  [[nodiscard]] QVariantList textTones() const;
  [[nodiscard]] QString fontFamily() const { return displayed_.fontFamily; }
  [[nodiscard]] QString semiBoldFamily() const { return QString::fromLatin1(kSemiBoldFontFamily); }
  [[nodiscard]] double dialogRadius() const { return displayed_.dialogRadius; }
  [[nodiscard]] double bottomSheetRadius() const { return displayed_.bottomSheetTopRadius; }
  [[nodiscard]] int animationDuration() const { return animationDuration_; }
  void setAnimationDuration(int milliseconds);

  // Switches light/dark; returns at once.
  Q_INVOKABLE void toggleTheme();
  // The breakpoint for a window width: "mobile" or "desktop". Bind it to the window's width so it re-evaluates.
  Q_INVOKABLE QString breakpoint(double windowWidth) const;
  // Whether the wide layout applies at a window width (from 900 logical pixels).
  Q_INVOKABLE bool isDesktop(double windowWidth) const;

 signals:
  void colorsChanged();
  void animationDurationChanged();

 private:
  void onThemeChanged();
  void show(double t);

  QPointer<ThemeScope> scope_;
  AppTheme from_;
  AppTheme to_;
  AppTheme displayed_;
  QVariantAnimation animation_;
  int animationDuration_ = 200;
};

}  // namespace vellora
