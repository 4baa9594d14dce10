/*
 * Drives the running app to its MCP settings screen and checks it at two window widths, 1280 and
 * 420. The fixture starts the shell, opens the settings page and taps the row that leads to the
 * screen; the tests then find items by object name, tap or press keys, and read properties back.
 * Because the interface settles over time, a check usually follows a wait or settle(). Together
 * the tests cover opening entries, copying a snippet, the message for an occupied port, and
 * scrolling and visibility. Screenshots are taken along the way, named by layout and often by
 * theme.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTcpServer>

#include "AppMainFixture.h"
#include "TestHelpers.h"
#include "features/mcp/presentation/McpSettingsModel.h"

using namespace vellora;

namespace {

// The MCP help screen in the real shell: a dialog on the desktop layout, a page on mobile.
class McpSettingsScreenTest : public test::AppMainFixture, public ::testing::WithParamInterface<int> {
 protected:
  // Its assertions leave only this helper when they fail, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE to end the test as well.
  void openMcpSettings() {
    ASSERT_NO_FATAL_FAILURE(startOnShell());
    window.resize(GetParam(), 720);
    // The content item may take the new width later than the window, and the layout depends on
    // that width, so the test waits before it navigates.
    ASSERT_TRUE(test::waitUntil([&] { return window.contentItem()->width() == GetParam(); }));
    settle();
    ASSERT_NO_FATAL_FAILURE(openShellPage("settings"));
    QQuickItem* row = waitFor("mcpRow");
    ASSERT_NE(row, nullptr);
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(row));
    ASSERT_NO_FATAL_FAILURE(tap(row));
    ASSERT_NE(waitFor("mcpSettingsScreen"), nullptr);
  }
  [[nodiscard]] QString text(const QString& objectName) const {
    QQuickItem* item = find(objectName);
    // A missing item reads as an empty string, so a comparison with an expected text fails instead
    // of dereferencing null.
    return item ? item->property("text").toString() : QString();
  }
  // The same limit of 600 decides the suite's parameter names: 420 gives "mobile" and 1280 gives
  // "desktop".
  [[nodiscard]] QString layout() const { return GetParam() < 600 ? "mobile" : "desktop"; }
};

TEST_P(McpSettingsScreenTest, EveryClientStartsCollapsedAndCopiesItsSnippetExactly) {
  ASSERT_NO_FATAL_FAILURE(openMcpSettings());
  QQuickItem* screen = find("mcpSettingsScreen");
  if (GetParam() >= 600) {
    EXPECT_EQ(screen->width(), 520);
    EXPECT_EQ(screen->height(), 680);
  } else {
    EXPECT_EQ(screen->width(), GetParam()) << "a full page on mobile";
  }
  // A collapsed entry has no findable code item at all, so null is the sign of being closed. The
  // indexes 0 to 6 cover the seven entries.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(find("mcpClientCode" + QString::number(i)), nullptr) << "collapsed " << i;
  EXPECT_EQ(find("mcpEndpointProblem"), nullptr) << "the endpoint runs: nothing to warn of";
  for (const bool dark : {false, true}) {
    ASSERT_NO_FATAL_FAILURE(setDark(dark));
    shoot(QString("mcp-settings-%1-%2.png").arg(layout(), dark ? "dark" : "light"));
  }
  // The loop ends in dark mode, so the light theme is put back before the steps that follow.
  ASSERT_NO_FATAL_FAILURE(setDark(false));

  // Claude Code is a terminal command; only Claude Desktop needs Node.js.
  ASSERT_NO_FATAL_FAILURE(tapNamed("mcpClient0"));
  EXPECT_EQ(text("mcpClientHint0"), "Run in a terminal:");
  EXPECT_EQ(find("mcpClientNode0"), nullptr);
  ASSERT_NO_FATAL_FAILURE(tapNamed("mcpClient1"));
  EXPECT_EQ(text("mcpClientHint1"), "Add to ~/.config/Claude/claude_desktop_config.json:");
  EXPECT_EQ(text("mcpClientNode1"), "Requires Node.js (the npx command).");
  ASSERT_NO_FATAL_FAILURE(tapNamed("mcpClient2"));
  EXPECT_EQ(find("mcpClientNode2"), nullptr);

  // Entry 2 was tapped after entry 1, so finding this box also shows that opening one entry leaves
  // another open.
  QQuickItem* box = find("mcpClientCode1");
  ASSERT_NE(box, nullptr);
  ASSERT_NO_FATAL_FAILURE(scrollIntoView(box));
  const QString snippet = McpSettingsModel::allClients()[1].snippet;
  EXPECT_EQ(box->property("text").toString(), snippet);
  // Emptied first, so text left from an earlier copy cannot pass for the result of this tap.
  QGuiApplication::clipboard()->clear();
  // The object name does not tell which snippet a copy button belongs to, so the search climbs
  // from each candidate through its parents until it meets this box.
  QQuickItem* copy = findWhere([&](QQuickItem* item) {
    if (item->objectName() != "copyButton") return false;
    for (QQuickItem* up = item; up != nullptr; up = up->parentItem())
      if (up == box) return true;
    return false;
  });
  ASSERT_NO_FATAL_FAILURE(tap(copy));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), snippet) << "the eight lines, no line feed at the end";
  QQuickItem* snackBar = waitFor("copiedSnackBar");
  ASSERT_NE(snackBar, nullptr);
  EXPECT_EQ(snackBar->property("message").toString(), "Copied");
  for (const bool dark : {false, true}) {
    ASSERT_NO_FATAL_FAILURE(setDark(dark));
    shoot(QString("mcp-settings-expanded-%1-%2.png").arg(layout(), dark ? "dark" : "light"));
  }
  ASSERT_NO_FATAL_FAILURE(setDark(false));
  // The notice has to disappear by itself within eight seconds; nothing here dismisses it.
  ASSERT_TRUE(test::waitUntil([&] { return find("copiedSnackBar") == nullptr; }, 8000)) << "not kept on screen";

  // Back at the top, where the bar shows, its back button closes the screen.
  find("mcpSettingsFlickable")->setProperty("contentY", 0);
  settle();
  ASSERT_NO_FATAL_FAILURE(tapNamed("mcpSettingsBack"));
  ASSERT_TRUE(test::waitUntil([&] { return find("mcpSettingsScreen") == nullptr; }));
}

TEST_P(McpSettingsScreenTest, APortAnotherProgramHoldsSaysTheServerIsNotRunningAndWhy) {
  QTcpServer other;
  // Port 0 lets the system pick a free port. The listener lives until the end of the test, so the
  // port stays occupied while the app starts.
  ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
  // Must be set before openMcpSettings(), which is where the app is started.
  mcpPort = other.serverPort();
  ASSERT_NO_FATAL_FAILURE(openMcpSettings());
  ASSERT_NE(find("mcpEndpointProblem"), nullptr);
  EXPECT_EQ(text("mcpEndpointProblem"),
            "The server isn't running: another program is already using its port. Close that program, then restart "
            "the app.");
  shoot(QString("mcp-settings-port-taken-%1.png").arg(layout()));
}

// Where the snippet `code` wraps a line of its own text: the positions that start a new row on screen.
std::vector<int> softBreaks(QQuickItem* code) {
  const QString text = code->property("text").toString();
  std::vector<int> breaks;
  QRectF before;
  // Position 0 gives the first row to compare with, which is why the loop starts at 1. An empty
  // text yields no breaks.
  QMetaObject::invokeMethod(code, "positionToRectangle", Q_RETURN_ARG(QRectF, before), Q_ARG(int, 0));
  for (int i = 1; i < text.size(); ++i) {
    QRectF at;
    QMetaObject::invokeMethod(code, "positionToRectangle", Q_RETURN_ARG(QRectF, at), Q_ARG(int, i));
    // A position lower than the one before it starts a new row, and that row is a wrap unless a
    // line feed came just before. In "ab\ncd" position 3 is lower but follows the line feed, so it
    // is not recorded; if "abcd" wrapped after "b", position 2 would be.
    if (at.y() > before.y() && text[i - 1] != '\n') breaks.push_back(i);
    before = at;
  }
  return breaks;
}

// Each entry opened scrolls into view whole; its snippet keeps its lines as written (a line wider than the box
// scrolls sideways, by the keys too, never wraps); the "Copied" notice leaves the snippet it copied in sight.
TEST_P(McpSettingsScreenTest, OpenedEntriesShowWholeKeepTheirLinesAndTheNoticeLeavesTheCopiedSnippetInSight) {
  ASSERT_NO_FATAL_FAILURE(openMcpSettings());
  QQuickItem* flick = find("mcpSettingsFlickable");
  const auto inView = [&](QQuickItem* item) {
    // The item is measured in the flickable's coordinates, where the title bar covers the top. The
    // visible band thus starts at the bar's lower edge, with one pixel of slack at both ends.
    const QRectF shown = item->mapRectToItem(flick, QRectF(0, 0, item->width(), item->height()));
    return shown.top() >= find("mcpSettingsTitleBar")->height() - 1 && shown.bottom() <= flick->height() + 1;
  };
  int scrolling = 0;
  for (int i = 0; i < 7; ++i) {
    const QString index = QString::number(i);
    QQuickItem* row = find("mcpClient" + index);
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(row));
    ASSERT_NO_FATAL_FAILURE(tap(row));
    QQuickItem* box = waitFor("mcpClientCode" + index);
    ASSERT_NE(box, nullptr);
    settle();
    // The row's parent is measured rather than the row, so the opened content counts too and not
    // just the line that was tapped.
    EXPECT_TRUE(inView(row->parentItem())) << "entry " << i << " opened out of sight";
    QQuickItem* code = itemsNamed("codeText", "mcpClientCode" + index).front();
    const QString text = code->property("text").toString();
    for (const int at : softBreaks(code)) {
      ADD_FAILURE() << "entry " << i << " breaks " << text.mid(at - 8, 8).toStdString() << "|"
                    << text.mid(at, 8).toStdString();
    }
    QQuickItem* scroller = itemsNamed("codeScroller", "mcpClientCode" + index).front();
    // A snippet that fits its box does not scroll, so the key checks below do not apply to it.
    if (!scroller->property("interactive").toBool()) continue;
    // A line wider than the box: Tab reaches it, End shows the ends of its lines, Home their starts.
    ++scrolling;
    // The limit of 60 steps keeps the loop from running forever if Tab never reaches the scroller;
    // the assertion after it then reports the entry.
    for (int step = 0; step < 60 && !scroller->hasActiveFocus(); ++step) press(Qt::Key_Tab);
    ASSERT_TRUE(scroller->hasActiveFocus()) << "entry " << i;
    // The largest possible contentX: content 700 wide in a box of 480 can move by 220.
    const double widest = scroller->property("contentWidth").toDouble() - scroller->width();
    press(Qt::Key_End);
    EXPECT_DOUBLE_EQ(scroller->property("contentX").toDouble(), widest) << "entry " << i;
    press(Qt::Key_Left);
    EXPECT_LT(scroller->property("contentX").toDouble(), widest) << "entry " << i;
    if (i == 1) shoot(QString("mcp-settings-scrolled-%1.png").arg(layout()));
    press(Qt::Key_Home);
    EXPECT_EQ(scroller->property("contentX").toDouble(), 0) << "entry " << i;
  }
  // Without this check the key tests could be skipped for each entry and the test would still
  // pass.
  EXPECT_GT(scrolling, 0) << "the Claude Desktop snippet is wider than the dialog";
  // The last snippet, at the bottom of the page where the notice shows.
  QQuickItem* box = find("mcpClientCode6");
  ASSERT_NO_FATAL_FAILURE(tap(itemsNamed("copyButton", "mcpClientCode6").front()));
  QQuickItem* snackBar = waitFor("copiedSnackBar");
  ASSERT_NE(snackBar, nullptr);
  settle();
  // Both rectangles are in scene coordinates, so they can be compared although the items have
  // different parents. The settle() above lets the notice reach its final place first.
  EXPECT_FALSE(sceneRect(snackBar).intersects(sceneRect(box))) << "the notice covers the snippet it copied";
  EXPECT_TRUE(inView(box));
  for (const bool dark : {false, true}) {
    ASSERT_NO_FATAL_FAILURE(setDark(dark));
    shoot(QString("mcp-settings-copied-%1-%2.png").arg(layout(), dark ? "dark" : "light"));
  }
  ASSERT_NO_FATAL_FAILURE(setDark(false));
}

// The generator names the runs "Desktop" for 1280 and "Mobile" for 420, using the same limit as
// layout().
INSTANTIATE_TEST_SUITE_P(Layouts, McpSettingsScreenTest, ::testing::Values(1280, 420),
                         [](const ::testing::TestParamInfo<int>& layout) {
                           return layout.param < 600 ? std::string("Mobile") : std::string("Desktop");
                         });

}  // namespace
