#pragma once

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

#include "core/storage/LocaleStorage.h"
#include "features/localizations/data/AppLocale.h"
#include "features/localizations/data/AppLocalizationsDelegate.h"
#include "generated/AppLocalizationsObject.h"

class QQmlEngine;
class QJSEngine;

namespace vellora {

// Holds and switches the application's locale and its message table. It is the localization scope of the QML
// engines it is attached to: every screen there reads its texts through it and follows each switch, open
// dialogs and sheets included. The locale comes from the preference "locale" at start; absent, or naming a
// language without a table, it is Brazilian Portuguese.
class LocaleChanger : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // The current locale's text form, "pt_BR" for example.
  Q_PROPERTY(QString locale READ localeText NOTIFY localeChanged)
  // The current message table; a new object after each switch.
  Q_PROPERTY(vellora::AppLocalizationsObject* localizations READ localizationsObject NOTIFY localeChanged)

 public:
  static constexpr const char* kPreferenceKey = "locale";

  // Reads the stored locale and applies it at once (which writes it back in its text form).
  explicit LocaleChanger(LocaleStorage& storage, QObject* parent = nullptr);
  ~LocaleChanger() override;

  [[nodiscard]] const AppLocale& locale() const { return locale_; }
  [[nodiscard]] QString localeText() const { return locale_.toString(); }
  [[nodiscard]] std::shared_ptr<const AppLocalizations> localizations() const { return table_; }
  [[nodiscard]] AppLocalizationsObject* localizationsObject() const { return object_; }

  // Stores the locale (without waiting for the write), sets the formatting locale to its language and replaces
  // the message table. A locale without a table is refused and logged, and the current one stays: returns
  // whether the switch happened.
  bool changeLocale(const AppLocale& locale);
  // The same from QML, with the locale's text form.
  Q_INVOKABLE bool changeLocale(const QString& localeText);

  // Makes this the localization scope of `engine`: its QML sees it as the LocaleChanger singleton, and
  // of() finds it from any object the engine created. Attach before the engine loads QML that uses it; the
  // changer must outlive the engine.
  void attachTo(QQmlEngine& engine);

  // The scope of `context` (a QML engine or an object it created), or null when there is none.
  [[nodiscard]] static LocaleChanger* of(const QObject* context);
  // The current locale of the scope of `context`, or none.
  [[nodiscard]] static std::optional<AppLocale> ofLocale(const QObject* context);
  // The message table of the scope of `context`, the English one when there is none (a model outside any
  // screen, as in tests), so a C++ model always has words for what it reports.
  [[nodiscard]] static std::shared_ptr<const AppLocalizations> textsOf(const QObject* context);
  // Switches the scope of `context`; does nothing when there is none.
  static void changeLocale(const QObject* context, const AppLocale& locale);

  // QML singleton factory: the LocaleChanger attached to `engine`.
  static LocaleChanger* create(QQmlEngine* engine, QJSEngine* scriptEngine);

  // The locale the preferences hold, or the fallback when they hold none this version has texts for.
  [[nodiscard]] static AppLocale storedLocale(LocaleStorage& storage);
  // The fallback: the locale of a first start, before the user has chosen one.
  [[nodiscard]] static AppLocale startLocale();

 signals:
  void localeChanged();

 private:
  void writePreference(const AppLocale& locale);

  LocaleStorage& storage_;
  AppLocalizationsDelegate delegate_;
  AppLocale locale_;
  std::shared_ptr<const AppLocalizations> table_;
  QPointer<AppLocalizationsObject> object_;
  QList<QPointer<QQmlEngine>> engines_;
};

}  // namespace vellora
