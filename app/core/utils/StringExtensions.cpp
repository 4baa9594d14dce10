#include "core/utils/StringExtensions.h"

namespace vellora {

QString StringExtensions::capitalize(const QString& text) {
  if (text.isEmpty()) return text;
  const qsizetype firstLength = text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate() ? 2 : 1;
  return text.left(firstLength).toUpper() + text.mid(firstLength);
}

}  // namespace vellora
