#pragma once

#include <QString>

namespace vellora {

// The process-wide locale of date and number formatting (QLocale and ICU defaults) and of the toolkit's own
// texts (Qt's translations). Only the UI thread formats, so one process-wide setting is enough.
class FormattingLocale {
 public:
  // Makes `languageCode` ("pt", "ru", ...) the default of formatting that names no locale of its own, and
  // installs Qt's translations for it when the system has them.
  static void apply(const QString& languageCode);
};

}  // namespace vellora
