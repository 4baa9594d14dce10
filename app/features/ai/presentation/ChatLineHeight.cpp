#include "ChatLineHeight.h"

#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace vellora {

namespace {

bool hasLineHeight(const QTextBlock& block, double percent) {
  const QTextBlockFormat format = block.blockFormat();
  return format.lineHeightType() == QTextBlockFormat::ProportionalHeight && format.lineHeight() == percent;
}

}  // namespace

void ChatLineHeight::apply(QQuickTextDocument* document, double factor) {
  if (document == nullptr || document->textDocument() == nullptr) return;
  QTextDocument* text = document->textDocument();
  const double percent = factor * 100;
  // New text replaces every paragraph, so its first and last tell whether this text was set already.
  if (hasLineHeight(text->firstBlock(), percent) && hasLineHeight(text->lastBlock(), percent)) return;
  QTextBlockFormat format;
  format.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
  QTextCursor cursor(text);
  cursor.select(QTextCursor::Document);
  cursor.mergeBlockFormat(format);
}

}  // namespace vellora
