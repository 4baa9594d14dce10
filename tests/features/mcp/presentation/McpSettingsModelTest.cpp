/*
 * Pins the setup snippets offered for connecting other programs to the local MCP endpoint, and the
 * way they reach the user. The static client list is compared with a literal table, then the list
 * model is checked against that same list, and finally one snippet is copied and read back from
 * the clipboard.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "features/mcp/presentation/McpSettingsModel.h"

using namespace vellora;

namespace {

// The snippets are pasted into other programs' configuration files, so they are pinned byte for byte.
TEST(McpSettingsModelTest, TheSevenClientsAndTheirSnippetsByteForByte) {
  struct Expected {
    const char* name;
    // Empty for the entry whose snippet is a shell command and not the content of a file.
    const char* configPath;
    const char* snippet;
    // True only for the entry that starts its connection through npx, which comes with Node.
    bool needsNode;
  };
  const Expected expected[] = {
      {"Claude Code", "", "claude mcp add --transport http vellora http://127.0.0.1:4433/mcp", false},
      {"Claude Desktop", "~/.config/Claude/claude_desktop_config.json",
       "{\n"
       "  \"mcpServers\": {\n"
       "    \"vellora\": {\n"
       "      \"command\": \"npx\",\n"
       "      \"args\": [\"-y\", \"mcp-remote\", \"http://127.0.0.1:4433/mcp\"]\n"
       "    }\n"
       "  }\n"
       "}",
       true},
      {"Cursor", "~/.cursor/mcp.json",
       "{\n  \"mcpServers\": {\n    \"vellora\": { \"url\": \"http://127.0.0.1:4433/mcp\" }\n  }\n}", false},
      {"VS Code (Copilot)", ".vscode/mcp.json",
       "{\n  \"servers\": {\n    \"vellora\": { \"type\": \"http\", \"url\": \"http://127.0.0.1:4433/mcp\" }\n  }\n}",
       false},
      {"Windsurf", "~/.codeium/windsurf/mcp_config.json",
       "{\n  \"mcpServers\": {\n    \"vellora\": { \"serverUrl\": \"http://127.0.0.1:4433/mcp\" }\n  }\n}", false},
      {"Gemini CLI", "~/.gemini/settings.json",
       "{\n  \"mcpServers\": {\n    \"vellora\": { \"httpUrl\": \"http://127.0.0.1:4433/mcp\" }\n  }\n}", false},
      {"Codex CLI", "~/.codex/config.toml", "[mcp_servers.vellora]\nurl = \"http://127.0.0.1:4433/mcp\"", false},
  };
  const std::vector<McpClient>& clients = McpSettingsModel::allClients();
  // This must stop the test on a mismatch, because the loop indexes the expected table with the
  // length of the client list and could run past its end.
  ASSERT_EQ(clients.size(), std::size(expected));
  for (std::size_t i = 0; i < clients.size(); ++i) {
    EXPECT_EQ(clients[i].name, expected[i].name);
    EXPECT_EQ(clients[i].configPath, expected[i].configPath) << expected[i].name;
    // Comparing UTF-8 bytes makes each space of indentation and each line break count.
    EXPECT_EQ(clients[i].snippet.toUtf8(), QByteArray(expected[i].snippet)) << expected[i].name;
    EXPECT_EQ(clients[i].needsNode, expected[i].needsNode) << expected[i].name;
  }
  EXPECT_EQ(McpSettingsModel::endpoint(), "http://127.0.0.1:4433/mcp");

  McpSettingsModel model;
  ASSERT_EQ(model.clients()->rowCount(), 7);
  // Row 1 must carry the same snippet as entry 1 of the static list, so the model may neither
  // reorder nor reformat it.
  EXPECT_EQ(model.clients()->get(1).value("snippet").toString(), clients[1].snippet);
}

TEST(McpSettingsModelTest, CopyPutsExactlyTheTextOnTheClipboard) {
  McpSettingsModel model;
  // Entry 1 spans several lines, so the round trip also covers line breaks and indentation.
  const QString snippet = McpSettingsModel::allClients()[1].snippet;
  ASSERT_TRUE(model.copy(snippet));
  // The clipboard belongs to QGuiApplication, so an instance must exist before this test runs.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), snippet);
  // The snippet ends with a closing brace, so a newline here could only have been added on the way
  // to the clipboard.
  EXPECT_FALSE(QGuiApplication::clipboard()->text().endsWith('\n'));
}

}  // namespace
