#pragma once

#include <QString>

namespace vellora::test {

// A pasted text of at least `size` characters: numbered sentences, a paragraph break after every fourth, as a
// long paste or a long reply reads.
inline QString longChatText(qsizetype size) {
  QString text;
  text.reserve(size + 200);
  for (int paragraph = 0; text.size() < size; ++paragraph) {
    text += QStringLiteral("Paragraph %1 of a very long paste, line after line of it. ").arg(paragraph);
    if (paragraph % 4 == 3) text += QStringLiteral("\n\n");
  }
  return text;
}

}  // namespace vellora::test
