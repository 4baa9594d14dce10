#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "core/di/ProviderScope.h"
#include "core/network/LoopbackHttpServer.h"
#include "features/mcp/presentation/McpSettingsModel.h"
#include "features/mcp/tools/McpEndpointStatus.h"

using namespace vellora;

namespace {

// The snippets are pasted into other programs' configuration files, so they are pinned byte for byte.
TEST(McpSettingsModelTest, TheSevenClientsAndTheirSnippetsByteForByte) {
  struct Expected {
    const char* name;
    const char* configPath;
    const char* snippet;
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
  ASSERT_EQ(clients.size(), std::size(expected));
  for (std::size_t i = 0; i < clients.size(); ++i) {
    EXPECT_EQ(clients[i].name, expected[i].name);
    EXPECT_EQ(clients[i].configPath, expected[i].configPath) << expected[i].name;
    EXPECT_EQ(clients[i].snippet.toUtf8(), QByteArray(expected[i].snippet)) << expected[i].name;
    EXPECT_EQ(clients[i].needsNode, expected[i].needsNode) << expected[i].name;
  }
  EXPECT_EQ(McpSettingsModel::endpoint(), "http://127.0.0.1:4433/mcp");

  McpSettingsModel model;
  ASSERT_EQ(model.clients()->rowCount(), 7);
  EXPECT_EQ(model.clients()->get(1).value("snippet").toString(), clients[1].snippet);
}

// Only a port another program holds is worth naming to the user; any other failure is "not running".
TEST(McpSettingsModelTest, TheEndpointStateFollowsWhyTheStartFailed) {
  using Endpoint = McpSettingsModel::Endpoint;
  const HttpListenError taken("Could not listen on 127.0.0.1:4433: address in use", /*addressInUse=*/true);
  const HttpListenError refused("Could not listen on 127.0.0.1:4433: permission denied");
  const std::runtime_error other("database closed");
  const std::pair<const std::exception*, Endpoint> cases[] = {
      {&taken, Endpoint::PortTaken}, {&refused, Endpoint::Failed}, {&other, Endpoint::Failed}};
  for (const auto& [error, expected] : cases) {
    ProviderScope scope;
    scope.overrideWith(mcpEndpointStatusProvider,
                       std::make_shared<McpEndpointStatus>(McpEndpointStatus::ofFailure(*error)));
    McpSettingsModel model;
    model.setScope(scope);
    EXPECT_EQ(model.endpointState(), expected) << error->what();
  }
  ProviderScope unbound;
  McpSettingsModel model;
  model.setScope(unbound);
  EXPECT_EQ(model.endpointState(), Endpoint::NotStarted) << "no start-up, no server";
}

TEST(McpSettingsModelTest, CopyPutsExactlyTheTextOnTheClipboard) {
  McpSettingsModel model;
  const QString snippet = McpSettingsModel::allClients()[1].snippet;
  ASSERT_TRUE(model.copy(snippet));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), snippet);
  EXPECT_FALSE(QGuiApplication::clipboard()->text().endsWith('\n'));
}

}  // namespace
