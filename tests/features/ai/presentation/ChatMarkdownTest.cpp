/*
 * Checks how an assistant's reply in Markdown becomes rich text for the chat. The first tests give
 * whole replies to ChatMarkdown::toSafeHtml and look both at the HTML itself and at the text a
 * QTextDocument makes of it. A table of links then goes through openableLink, where an empty
 * result means that the link does not open. The last test feeds StreamingMarkdown piece by piece
 * and follows text from the open block into the settled ones.
 */
#include <gtest/gtest.h>

#include <QTextDocument>

#include "features/ai/presentation/ChatMarkdown.h"

using namespace vellora;

namespace {

// The text a rich text view shows for the rendered HTML.
QString shown(const QString& html) {
  // Parsing drops real tags and decodes entities, so a tag written as code comes back as its
  // literal characters, while a working tag leaves only its text.
  QTextDocument document;
  document.setHtml(html);
  return document.toPlainText();
}

TEST(ChatMarkdownTest, NothingInAReplyReachesTheNetworkOrTheDesktopOnItsOwn) {
  struct Case {
    const char* name;
    QString markdown;
    QString absent;   // not in the HTML
    QString visible;  // in the shown text
  };
  const Case cases[] = {
      {"an image is dropped", "Look ![chart](https://example.com/x.png) here", "<img", "Look  here"},
      {"a reference image is dropped", "Look ![chart][c]\n\n[c]: https://example.com/x.png", "<img", "Look"},
      {"a raw image tag is neither rendered nor shown", R"(Hi <img src="https://example.com/t.png"> there)", "<img",
       "there"},
      {"a script block is not run or shown", "<script>alert(1)</script>\n\nSafe", "<script", "alert(1)\nSafe"},
      {"an inline tag is removed", "A <b>bold</b> claim", "<b>", "A bold claim"},
      {"a javascript link is plain text", "[click](javascript:alert(1))", "href", "click"},
      {"a file link is plain text", "[notes](file:///etc/passwd)", "href", "notes"},
      {"a link without a scheme is plain text", "[here](/local/path)", "href", "here"},
  };
  // Both checks are needed: an empty result would pass the first one, and a result that keeps the
  // markup beside its text would pass the second.
  for (const Case& c : cases) {
    const QString html = ChatMarkdown::toSafeHtml(c.markdown);
    EXPECT_FALSE(html.contains(c.absent, Qt::CaseInsensitive)) << c.name << "\n" << html.toStdString();
    EXPECT_TRUE(shown(html).contains(c.visible)) << c.name << ": " << shown(html).toStdString();
  }
}

TEST(ChatMarkdownTest, MarkdownStaysRichAndWebLinksStayLinks) {
  const QString html = ChatMarkdown::toSafeHtml(
      "# Plan\n\n**Bold** and *italic*\n\n- one\n- two\n\n`<b>code</b>` and [site](https://example.com/a) "
      "and [mail](mailto:me@example.com)");
  EXPECT_TRUE(html.contains(R"(href="https://example.com/a")")) << html.toStdString();
  EXPECT_TRUE(html.contains(R"(href="mailto:me@example.com")"));
  EXPECT_TRUE(html.contains("font-weight")) << "bold survives";
  EXPECT_TRUE(html.contains("<li")) << "lists survive";
  EXPECT_TRUE(shown(html).contains("<b>code</b>")) << "code keeps its text as written";
  EXPECT_FALSE(html.contains("<body style")) << "the view's own font applies";
  // A reply of blanks gives an empty string, not the HTML frame of an empty document.
  EXPECT_EQ(ChatMarkdown::toSafeHtml("   "), "");
}

TEST(ChatMarkdownTest, OnlyWebAndMailLinksOpen) {
  struct Case {
    const char* link;
    bool opens;
  };
  const Case cases[] = {
      {"https://example.com/x", true}, {"http://example.com", true}, {"HTTPS://EXAMPLE.COM", true},
      {"mailto:me@example.com", true}, {"https:///nohost", false},   {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},   {"data:text/html,hi", false}, {"ftp://example.com", false},
      {"/relative/path", false},       {"mailto:", false},           {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(!ChatMarkdown::openableLink(c.link).isEmpty(), c.opens) << c.link;
}

// The finished blocks' rich text, together.
QString settled(const StreamingMarkdown& reply) {
  QString all;
  for (const QString& block : reply.settledBlocks()) all += block;
  return all;
}

TEST(ChatMarkdownTest, AGrowingReplyRendersOnlyItsOpenBlockAgain) {
  StreamingMarkdown reply;
  EXPECT_FALSE(reply.append("First para"));
  EXPECT_TRUE(reply.settledBlocks().empty());
  EXPECT_TRUE(shown(reply.openHtml()).contains("First para"));
  // The blank line alone settles nothing and append returns false; the block closes only when the
  // text of the next one arrives.
  EXPECT_FALSE(reply.append("graph.\n\n"));
  EXPECT_TRUE(reply.append("Second")) << "a new block after a blank line settles the first";
  ASSERT_EQ(reply.settledBlocks().size(), 1U);
  EXPECT_TRUE(shown(settled(reply)).contains("First paragraph."));
  EXPECT_EQ(shown(reply.openHtml()).trimmed(), "Second");
  EXPECT_FALSE(reply.append(" one")) << "the open block grows";
  EXPECT_EQ(shown(reply.openHtml()).trimmed(), "Second one");
  // One piece can end a block and start another: "." completes "Second one.", and "Third" settles
  // it in the same call.
  EXPECT_TRUE(reply.append(".\n\nThird"));
  // An assertion, because the lines below index the second block.
  ASSERT_EQ(reply.settledBlocks().size(), 2U) << "a finished block is added, the ones before stay as they were";
  EXPECT_FALSE(shown(reply.settledBlocks()[1]).contains("First")) << "each block is rendered from its own text";
  EXPECT_TRUE(shown(reply.settledBlocks()[1]).contains("Second one."));

  // A blank line inside a fenced code block ends no block.
  StreamingMarkdown code;
  code.append("```\nline one\n\nline two\n");
  EXPECT_TRUE(code.settledBlocks().empty());
  // The closing fence, the blank line and the new paragraph come together, so the whole code block
  // settles and only "After" stays open.
  code.append("```\n\nAfter");
  EXPECT_TRUE(shown(settled(code)).contains("line two"));
  EXPECT_EQ(shown(code.openHtml()).trimmed(), "After");
  EXPECT_EQ(code.text(), "```\nline one\n\nline two\n```\n\nAfter");
}

}  // namespace
