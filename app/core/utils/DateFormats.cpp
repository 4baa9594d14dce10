#include "core/utils/DateFormats.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <QHash>
#include <memory>

#include "core/utils/UtilsLogging.h"

namespace vellora {

namespace {

QString toQString(const icu::UnicodeString& text) {
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::UnicodeString toUnicode(const QString& text) {
  return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

// The formatter of one skeleton (or, with `isPattern`, one pattern) in the current default locale; null when ICU
// cannot make one.
icu::SimpleDateFormat* formatterFor(const QString& form, bool isPattern) {
  static QHash<QString, std::shared_ptr<icu::SimpleDateFormat>> cache;
  const icu::Locale& locale = icu::Locale::getDefault();
  const QString key = QString::fromLatin1(locale.getName()) + (isPattern ? u'=' : u'|') + form;
  if (const auto found = cache.constFind(key); found != cache.cend()) return found->get();
  UErrorCode status = U_ZERO_ERROR;
  std::shared_ptr<icu::SimpleDateFormat> format;
  if (isPattern) {
    format = std::make_shared<icu::SimpleDateFormat>(toUnicode(form), locale, status);
  } else {
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_SUCCESS(status)) {
      const icu::UnicodeString pattern = generator->getBestPattern(toUnicode(form), status);
      if (U_SUCCESS(status)) format = std::make_shared<icu::SimpleDateFormat>(pattern, locale, status);
    }
  }
  if (U_FAILURE(status)) {
    qCWarning(lcUtils).noquote() << "No date format for" << form << "in" << locale.getName() << ":"
                                 << u_errorName(status);
    format.reset();
  }
  cache.insert(key, format);
  return format.get();
}

QString formatWith(const QDateTime& value, const QString& form, bool isPattern) {
  if (!value.isValid()) return {};
  icu::SimpleDateFormat* formatter = formatterFor(form, isPattern);
  if (formatter == nullptr) return value.toLocalTime().toString(Qt::ISODate);
  icu::UnicodeString text;
  formatter->format(UDate(value.toMSecsSinceEpoch()), text);
  return toQString(text);
}

}  // namespace

QString DateFormats::format(const QDateTime& value, const QString& skeleton) {
  return formatWith(value, skeleton, false);
}

QString DateFormats::formatPattern(const QDateTime& value, const QString& pattern) {
  return formatWith(value, pattern, true);
}

}  // namespace vellora
