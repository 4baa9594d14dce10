#pragma once

#include <QString>

namespace vellora {

class StringExtensions {
 public:
  // The text with its first character (one Unicode code point, so letters outside the BMP work) in upper case
  // and the rest unchanged. Full case mapping applies, so "ß" becomes "SS". An empty text stays empty.
  [[nodiscard]] static QString capitalize(const QString& text);
};

}  // namespace vellora
