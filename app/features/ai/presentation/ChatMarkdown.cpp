#include "features/ai/presentation/ChatMarkdown.h"

#include <QColor>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <vector>

namespace vellora {

namespace {

// Raw HTML as markdown knows it: open and closing tags, comments, processing instructions, declarations.
const QRegularExpression& htmlLike() {
  static const QRegularExpression pattern(
      QStringLiteral(R"(<!--.*?-->|<\?.*?\?>|<![A-Za-z\[][^>]*>|</?[A-Za-z][A-Za-z0-9-]*(?:\s[^<>]*)?/?>)"),
      QRegularExpression::DotMatchesEverythingOption);
  return pattern;
}

bool isCode(const QTextBlock& block, const QTextCharFormat& format) {
  return format.fontFixedPitch() || block.blockFormat().hasProperty(QTextFormat::BlockCodeFence) ||
         block.blockFormat().hasProperty(QTextFormat::BlockCodeLanguage);
}

// Drops images, unlinks addresses that may not open and removes tag-like text outside code, in place.
void sanitize(QTextDocument& document) {
  struct Span {
    int start;
    int length;
  };
  struct Reformat {
    Span span;
    QTextCharFormat plain;
  };
  std::vector<Span> removals;
  std::vector<Reformat> unlinks;
  std::vector<Reformat> relinks;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const QTextCharFormat format = fragment.charFormat();
      if (format.isImageFormat()) {
        removals.push_back({fragment.position(), fragment.length()});
        continue;
      }
      if (format.isAnchor() && !ChatMarkdown::openableLink(format.anchorHref()).isEmpty()) {
        // The view would draw a link in the palette's dark blue, unreadable in the dark theme: a mid blue reads in
        // both.
        QTextCharFormat link = format;
        link.setForeground(QColor(0x4A, 0x90, 0xE2));
        relinks.push_back({{fragment.position(), fragment.length()}, link});
      } else if (format.isAnchor()) {
        QTextCharFormat plain = format;
        plain.clearProperty(QTextFormat::IsAnchor);
        plain.clearProperty(QTextFormat::AnchorHref);
        plain.clearProperty(QTextFormat::AnchorName);
        plain.clearProperty(QTextFormat::TextUnderlineStyle);
        plain.clearProperty(QTextFormat::FontUnderline);
        plain.clearForeground();
        unlinks.push_back({{fragment.position(), fragment.length()}, plain});
      }
      if (isCode(block, format)) continue;
      const QString text = fragment.text();
      auto matches = htmlLike().globalMatch(text);
      while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        removals.push_back({fragment.position() + int(match.capturedStart()), int(match.capturedLength())});
      }
    }
  }
  QTextCursor cursor(&document);
  cursor.beginEditBlock();
  for (const Reformat& link : relinks) {
    cursor.setPosition(link.span.start);
    cursor.setPosition(link.span.start + link.span.length, QTextCursor::KeepAnchor);
    cursor.setCharFormat(link.plain);
  }
  for (const Reformat& unlink : unlinks) {
    cursor.setPosition(unlink.span.start);
    cursor.setPosition(unlink.span.start + unlink.span.length, QTextCursor::KeepAnchor);
    cursor.setCharFormat(unlink.plain);
  }
  // From the end, so earlier positions stay valid.
  for (auto span = removals.rbegin(); span != removals.rend(); ++span) {
    cursor.setPosition(span->start);
    cursor.setPosition(span->start + span->length, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
  }
  cursor.endEditBlock();
}

}  // namespace

QString ChatMarkdown::toSafeHtml(const QString& markdown) {
  if (markdown.trimmed().isEmpty()) return {};
  QTextDocument document;
  document.setMarkdown(
      markdown, QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub | QTextDocument::MarkdownNoHTML));
  sanitize(document);
  QString html = document.toHtml();
  // The body would carry the document's default font; the view's own font and colour are the ones to use.
  static const QRegularExpression body(QStringLiteral(R"(<body style="[^"]*">)"));
  html.replace(body, QStringLiteral("<body>"));
  return html;
}

QUrl ChatMarkdown::openableLink(const QString& link) {
  const QUrl url(link.trimmed(), QUrl::StrictMode);
  if (!url.isValid()) return {};
  const QString scheme = url.scheme().toLower();
  if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty()) return url;
  if (scheme == QLatin1String("mailto") && !url.path().isEmpty()) return url;
  return {};
}

bool StreamingMarkdown::append(const QString& piece) {
  if (piece.isEmpty()) return false;
  text_ += piece;
  const qsizetype start = openBlockStart();
  const bool settled = start != settledEnd_;
  if (settled) {
    QString html = ChatMarkdown::toSafeHtml(text_.mid(settledEnd_, start - settledEnd_));
    if (!html.isEmpty()) settled_.push_back(std::move(html));
    settledEnd_ = start;
  }
  openHtml_ = ChatMarkdown::toSafeHtml(text_.mid(settledEnd_));
  return settled;
}

qsizetype StreamingMarkdown::openBlockStart() const {
  // Scans only the text after the settled part: a settled block ended outside any fence.
  qsizetype start = settledEnd_;
  bool inFence = false;
  bool afterBlank = false;
  qsizetype lineStart = settledEnd_;
  while (lineStart < text_.size()) {
    const qsizetype newline = text_.indexOf(QLatin1Char('\n'), lineStart);
    // The last line may still grow: it cannot start a settled block yet unless it is complete.
    if (newline < 0) {
      if (!inFence && afterBlank && !text_.at(lineStart).isSpace()) start = lineStart;
      break;
    }
    const QString line = text_.mid(lineStart, newline - lineStart);
    const QString bare = line.trimmed();
    if (bare.startsWith(QLatin1String("```")) || bare.startsWith(QLatin1String("~~~"))) {
      if (!inFence && afterBlank) start = lineStart;
      inFence = !inFence;
      afterBlank = false;
    } else if (bare.isEmpty()) {
      afterBlank = !inFence;
    } else {
      if (!inFence && afterBlank && !line.at(0).isSpace()) start = lineStart;
      afterBlank = false;
    }
    lineStart = newline + 1;
  }
  return start;
}

}  // namespace vellora
