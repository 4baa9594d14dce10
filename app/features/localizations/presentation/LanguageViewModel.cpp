#include "features/localizations/presentation/LanguageViewModel.h"

#include "features/localizations/data/AppLocalizationsDelegate.h"
#include "features/localizations/notifiers/LocaleChanger.h"

namespace vellora {

namespace {

struct Row {
  AppLocale locale;
  QString name;
};

const QList<Row>& rows() {
  static const QList<Row> list{
      {AppLocale("en"), QStringLiteral("English")},
      {AppLocale("ru"), QStringLiteral("Русский")},
      {AppLocale("kk"), QStringLiteral("Қазақша")},
      {AppLocale("es"), QStringLiteral("Español")},
      {AppLocale("pt"), QStringLiteral("Português")},
      {AppLocale("pt", "BR"), QStringLiteral("Português (Brasil)")},
      {AppLocale("ru", "CAT"), QStringLiteral("Мяуский")},
  };
  return list;
}

}  // namespace

LanguageViewModel::LanguageViewModel(QObject* parent) : QObject(parent) {}

const QList<AppLocale>& LanguageViewModel::locales() {
  static const QList<AppLocale> list = [] {
    QList<AppLocale> out;
    for (const Row& row : rows()) out.append(row.locale);
    return out;
  }();
  return list;
}

QStringList LanguageViewModel::names() const {
  QStringList out;
  for (const Row& row : rows()) out.append(row.name);
  return out;
}

void LanguageViewModel::setLocaleChanger(LocaleChanger* changer) {
  if (changer_ == changer) return;
  changer_ = changer;
  emit localeChangerChanged();
}

int LanguageViewModel::initialItemIndex() const {
  if (!changer_) return 0;
  const AppLocale& current = changer_->locale();
  const qsizetype exact = locales().indexOf(current);
  if (exact >= 0) return int(exact);
  const QString served = changer_->localizations()->localeName();
  for (qsizetype i = 0; i < locales().size(); ++i) {
    if (lookupAppLocalizations(locales()[i])->localeName() == served) return int(i);
  }
  return 0;
}

void LanguageViewModel::selectedItemChanged(int index) {
  if (!changer_ || index < 0 || index >= locales().size()) return;
  changer_->changeLocale(locales()[index]);
}

}  // namespace vellora
