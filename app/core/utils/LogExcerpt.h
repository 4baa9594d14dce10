#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace vellora {

// What of a text may go into the debug log: the text itself when short, else its first bytes (never half a
// UTF-8 sequence) and its full size. Anything that can carry outside input (an agent's request, a refused
// value) is logged through this, so that a 4 MiB request makes one short line. Line breaks and terminal controls
// in it need no care here: the log's message handler escapes them in every message (AppLog::oneLine).
[[nodiscard]] inline QString logExcerpt(std::string_view text, std::size_t shown = 200) {
  if (text.size() <= shown) return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  std::size_t cut = shown;
  // Back up to the start of a UTF-8 sequence: continuation bytes are 10xxxxxx.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(cut)) +
         QStringLiteral("\u2026 (%1 bytes)").arg(text.size());
}

}  // namespace vellora
