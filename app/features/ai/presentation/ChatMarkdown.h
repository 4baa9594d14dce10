#pragma once

#include <QString>
#include <QUrl>
#include <vector>

namespace vellora {

// Turns the assistant's markdown into the rich text a bubble draws, so that nothing in it reaches the network
// or the desktop on its own: images are dropped (a rich text view would fetch them), raw HTML is neither
// parsed nor shown (tag-like text outside code is removed), and a link stays a link only for http and https
// addresses with a host and for mailto; any other link (javascript:, file:, data:, a bare path) becomes plain
// text. Links open only when clicked, through openableLink.
class ChatMarkdown {
 public:
  // The rich text of `markdown`: an HTML body that inherits the view's font and colour.
  [[nodiscard]] static QString toSafeHtml(const QString& markdown);
  // The address a clicked link may open: `link` when it is http or https with a host, or mailto; empty
  // otherwise.
  [[nodiscard]] static QUrl openableLink(const QString& link);
};

// The rich text of a reply that is still growing, in two parts: the blocks that a later piece can no longer
// change, each rendered once from its own text when it is complete, and the open block at the end (rendered
// again for every piece). So a piece costs the rendering of one block, however long the reply already is.
class StreamingMarkdown {
 public:
  // Adds a piece at the end; true when blocks were finished with it.
  bool append(const QString& piece);
  [[nodiscard]] const QString& text() const { return text_; }
  // The rich text of the finished blocks, in order (a piece that finishes several at once gives one for all),
  // and of the open one; the open one may be empty.
  [[nodiscard]] const std::vector<QString>& settledBlocks() const { return settled_; }
  [[nodiscard]] const QString& openHtml() const { return openHtml_; }

 private:
  // Where the open block starts: the last line that begins a block after a blank line, outside a fenced code
  // block.
  [[nodiscard]] qsizetype openBlockStart() const;

  QString text_;
  qsizetype settledEnd_ = 0;
  std::vector<QString> settled_;
  QString openHtml_;
};

}  // namespace vellora
