#include "features/localizations/data/MessageFormat.h"

#include <unicode/locid.h>
#include <unicode/plurrule.h>

#include <QHash>
#include <memory>
#include <mutex>

#include "features/localizations/LocalizationsLogging.h"

namespace vellora {

namespace {

// One ICU rule set per language, created on first use and kept for the process.
const icu::PluralRules* pluralRules(const QString& language) {
  static std::mutex mutex;
  static QHash<QString, std::shared_ptr<const icu::PluralRules>> rules;
  const std::lock_guard lock(mutex);
  auto it = rules.find(language);
  if (it == rules.end()) {
    UErrorCode status = U_ZERO_ERROR;
    std::shared_ptr<const icu::PluralRules> created(
        icu::PluralRules::forLocale(icu::Locale(language.toLatin1().constData()), status));
    if (U_FAILURE(status)) {
      qCWarning(lcLocalizations) << "No plural rules for" << language << "(" << u_errorName(status)
                                 << "): every count but 1 takes the other form";
      created.reset();
    }
    it = rules.insert(language, created);
  }
  return it->get();
}

}  // namespace

QString MessageFormat::fill(QStringView pattern, std::span<const QStringView> names,
                            std::initializer_list<QString> arguments) {
  QString out;
  out.reserve(pattern.size() + 16);
  qsizetype i = 0;
  while (i < pattern.size()) {
    const qsizetype open = pattern.indexOf(u'{', i);
    if (open < 0) break;
    const qsizetype close = pattern.indexOf(u'}', open + 1);
    if (close < 0) break;
    out += pattern.mid(i, open - i);
    const QStringView name = pattern.mid(open + 1, close - open - 1);
    std::size_t index = 0;
    while (index < names.size() && names[index] != name) ++index;
    if (index < names.size() && index < arguments.size()) {
      out += *(arguments.begin() + index);
    } else {
      out += pattern.mid(open, close - open + 1);  // not a parameter: the generator rules this out
    }
    i = close + 1;
  }
  out += pattern.mid(i);
  return out;
}

QStringView MessageFormat::pluralForm(QStringView localeName, int count, QStringView other, const PluralForms& forms) {
  if (count == 1 && !forms.one.isNull()) return forms.one;
  // Variants (pt_BR, ru_CAT) follow the rules of their language.
  const qsizetype separator = localeName.indexOf(u'_');
  const icu::PluralRules* rules = pluralRules((separator < 0 ? localeName : localeName.first(separator)).toString());
  if (rules == nullptr) return other;
  const icu::UnicodeString category = rules->select(int32_t(count));
  QStringView form;
  if (category == UNICODE_STRING_SIMPLE("one")) {
    form = forms.one;
  } else if (category == UNICODE_STRING_SIMPLE("two") || category == UNICODE_STRING_SIMPLE("few")) {
    form = forms.few;
  } else if (category == UNICODE_STRING_SIMPLE("many")) {
    form = forms.many;
  }
  return form.isNull() ? other : form;
}

}  // namespace vellora
