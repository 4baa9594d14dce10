#include "features/localizations/notifiers/LocaleChanger.h"

#include <QQmlEngine>

#include "core/storage/PreferenceStore.h"
#include "features/localizations/LocalizationsLogging.h"
#include "features/localizations/notifiers/FormattingLocale.h"

namespace vellora {

namespace {

constexpr const char* kEngineProperty = "_vellora_localeChanger";

const AppLocale& defaultLocale() {
  static const AppLocale locale("pt", "BR");
  return locale;
}

}  // namespace

LocaleChanger::LocaleChanger(LocaleStorage& storage, QObject* parent) : QObject(parent), storage_(storage) {
  changeLocale(storedLocale(storage_));
}

LocaleChanger::~LocaleChanger() {
  for (const auto& engine : engines_) {
    if (engine) engine->setProperty(kEngineProperty, QVariant());
  }
}

AppLocale LocaleChanger::startLocale() { return defaultLocale(); }

AppLocale LocaleChanger::storedLocale(LocaleStorage& storage) {
  std::optional<QString> stored;
  try {
    stored = storage.getString(kPreferenceKey);
  } catch (const PreferenceTypeError& error) {
    qCWarning(lcLocalizations).noquote() << "Ignoring the stored locale:" << error.what();
  }
  if (!stored) return defaultLocale();
  const AppLocale locale = AppLocale::parse(*stored);
  if (!AppLocalizationsDelegate().isSupported(locale)) {
    // Another program wrote it: treat it as absent rather than leave every screen without texts.
    qCWarning(lcLocalizations).noquote() << "The stored locale" << *stored << "has no message table; using"
                                         << defaultLocale().toString();
    return defaultLocale();
  }
  return locale;
}

void LocaleChanger::writePreference(const AppLocale& locale) {
  const QString text = locale.toString();
  // Not awaited: the running application keeps the new locale whatever the store answers.
  storage_.setString(kPreferenceKey, text).onFailed(this, [text](const std::exception& error) {
    qCWarning(lcLocalizations).noquote() << "Could not store the locale" << text << ":" << error.what();
  });
}

bool LocaleChanger::changeLocale(const AppLocale& locale) {
  if (!delegate_.isSupported(locale)) {
    qCWarning(lcLocalizations).noquote() << "No message table for the locale" << locale.toString() << "; keeping"
                                         << locale_.toString();
    return false;
  }
  writePreference(locale);
  FormattingLocale::apply(locale.canonicalLanguageCode());
  std::shared_ptr<const AppLocalizations> table = delegate_.load(locale).result();
  locale_ = locale;
  // pt and pt_PT share a table: QML keeps its object then.
  if (!table_ || table_->localeName() != table->localeName()) {
    table_ = std::move(table);
    AppLocalizationsObject* previous = object_;
    object_ = new AppLocalizationsObject(table_, this);
    QQmlEngine::setObjectOwnership(object_, QQmlEngine::CppOwnership);
    if (previous) previous->deleteLater();
  }
  for (const auto& engine : engines_) {
    if (engine) engine->retranslate();
  }
  emit localeChanged();
  return true;
}

bool LocaleChanger::changeLocale(const QString& localeText) { return changeLocale(AppLocale::parse(localeText)); }

void LocaleChanger::attachTo(QQmlEngine& engine) {
  engine.setProperty(kEngineProperty, QVariant::fromValue(static_cast<QObject*>(this)));
  engines_.append(&engine);
}

LocaleChanger* LocaleChanger::of(const QObject* context) {
  if (context == nullptr) return nullptr;
  const QQmlEngine* engine = qobject_cast<const QQmlEngine*>(context);
  if (engine == nullptr) engine = qmlEngine(context);
  if (engine == nullptr) return nullptr;
  return qobject_cast<LocaleChanger*>(engine->property(kEngineProperty).value<QObject*>());
}

std::optional<AppLocale> LocaleChanger::ofLocale(const QObject* context) {
  const LocaleChanger* changer = of(context);
  if (changer == nullptr) return std::nullopt;
  return changer->locale();
}

std::shared_ptr<const AppLocalizations> LocaleChanger::textsOf(const QObject* context) {
  if (auto table = AppLocalizations::of(context)) return table;
  return lookupAppLocalizations(AppLocale::parse(QStringLiteral("en")));
}

void LocaleChanger::changeLocale(const QObject* context, const AppLocale& locale) {
  if (LocaleChanger* changer = of(context)) changer->changeLocale(locale);
}

LocaleChanger* LocaleChanger::create(QQmlEngine* engine, QJSEngine*) {
  LocaleChanger* changer = of(engine);
  if (changer == nullptr) {
    qCCritical(lcLocalizations,
               "LocaleChanger: no LocaleChanger is attached to this QML engine; call attachTo(engine) first");
    return nullptr;
  }
  QQmlEngine::setObjectOwnership(changer, QQmlEngine::CppOwnership);
  return changer;
}

std::shared_ptr<const AppLocalizations> AppLocalizations::of(const QObject* context) {
  const LocaleChanger* changer = LocaleChanger::of(context);
  if (changer == nullptr) return nullptr;
  return changer->localizations();
}

}  // namespace vellora
