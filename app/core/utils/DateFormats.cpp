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

// The formatter of one skeleton in the current default locale; null when ICU cannot make one.
icu::SimpleDateFormat* formatterFor(const QString& skeleton) {
  static QHash<QString, std::shared_ptr<icu::SimpleDateFormat>> cache;
  const icu::Locale& locale = icu::Locale::getDefault();
  const QString key = QString::fromLatin1(locale.getName()) + u'|' + skeleton;
  if (const auto found = cache.constFind(key); found != cache.cend()) return found->get();
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(locale, status));
  std::shared_ptr<icu::SimpleDateFormat> format;
  if (U_SUCCESS(status)) {
    const icu::UnicodeString pattern = generator->getBestPattern(toUnicode(skeleton), status);
    if (U_SUCCESS(status)) format = std::make_shared<icu::SimpleDateFormat>(pattern, locale, status);
  }
  if (U_FAILURE(status)) {
    qCWarning(lcUtils).noquote() << "No date format for" << skeleton << "in" << locale.getName() << ":"
                                 << u_errorName(status);
    format.reset();
  }
  cache.insert(key, format);
  return format.get();
}

}  // namespace

QString DateFormats::format(const QDateTime& value, const QString& skeleton) {
  if (!value.isValid()) return {};
  icu::SimpleDateFormat* formatter = formatterFor(skeleton);
  if (formatter == nullptr) return value.toLocalTime().toString(Qt::ISODate);
  icu::UnicodeString text;
  formatter->format(UDate(value.toMSecsSinceEpoch()), text);
  return toQString(text);
}

}  // namespace vellora
