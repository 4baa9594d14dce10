#include "features/localizations/notifiers/FormattingLocale.h"

#include <unicode/locid.h>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include "features/localizations/LocalizationsLogging.h"

namespace vellora {

namespace {

void installToolkitTranslations(const QString& languageCode) {
  auto* app = QCoreApplication::instance();
  if (app == nullptr) return;
  static QPointer<QTranslator> installed;
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
  }
  auto* translator = new QTranslator(app);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (translator->load(QLocale(languageCode), "qt", "_", folder)) {
    QCoreApplication::installTranslator(translator);
    installed = translator;
  } else {
    // The toolkit's own texts are English; a language without Qt translations keeps them so.
    if (languageCode != u"en")
      qCDebug(lcLocalizations).noquote() << "No Qt translations for" << languageCode << "in" << folder;
    delete translator;
  }
}

}  // namespace

void FormattingLocale::apply(const QString& languageCode) {
  QLocale::setDefault(QLocale(languageCode));
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale(languageCode.toLatin1().constData()), status);
  if (U_FAILURE(status)) {
    qCWarning(lcLocalizations).noquote() << "Cannot set the ICU default locale to" << languageCode << ":"
                                         << u_errorName(status);
  }
  installToolkitTranslations(languageCode);
}

}  // namespace vellora
