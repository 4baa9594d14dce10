#include "features/mcp/presentation/McpSettingsModel.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vellora {

namespace {

const QString kEndpoint = QStringLiteral("http://127.0.0.1:4433/mcp");

// The JSON form most clients read: a top key holding one "vellora" entry written on one line.
QString oneEntryConfig(const QString& topKey, const QString& entry) {
  return QStringLiteral("{\n  \"%1\": {\n    \"vellora\": { %2 }\n  }\n}").arg(topKey, entry);
}

// Claude Desktop reads its configuration from the settings folder of the platform it runs on.
QString claudeDesktopConfigPath() {
#if defined(Q_OS_MACOS)
  return QStringLiteral("~/Library/Application Support/Claude/claude_desktop_config.json");
#elif defined(Q_OS_WIN)
  return QStringLiteral("%APPDATA%\\Claude\\claude_desktop_config.json");
#else
  return QStringLiteral("~/.config/Claude/claude_desktop_config.json");
#endif
}

std::vector<McpClient> makeClients() {
  const QString url = QStringLiteral("\"url\": \"%1\"").arg(kEndpoint);
  return {
      {QStringLiteral("Claude Code"),
       {},
       QStringLiteral("claude mcp add --transport http vellora ") + kEndpoint,
       false},
      {QStringLiteral("Claude Desktop"), claudeDesktopConfigPath(),
       QStringLiteral("{\n"
                      "  \"mcpServers\": {\n"
                      "    \"vellora\": {\n"
                      "      \"command\": \"npx\",\n"
                      "      \"args\": [\"-y\", \"mcp-remote\", \"%1\"]\n"
                      "    }\n"
                      "  }\n"
                      "}")
           .arg(kEndpoint),
       true},
      {QStringLiteral("Cursor"), QStringLiteral("~/.cursor/mcp.json"),
       oneEntryConfig(QStringLiteral("mcpServers"), url), false},
      {QStringLiteral("VS Code (Copilot)"), QStringLiteral(".vscode/mcp.json"),
       oneEntryConfig(QStringLiteral("servers"), QStringLiteral("\"type\": \"http\", ") + url), false},
      {QStringLiteral("Windsurf"), QStringLiteral("~/.codeium/windsurf/mcp_config.json"),
       oneEntryConfig(QStringLiteral("mcpServers"), QStringLiteral("\"serverUrl\": \"%1\"").arg(kEndpoint)), false},
      {QStringLiteral("Gemini CLI"), QStringLiteral("~/.gemini/settings.json"),
       oneEntryConfig(QStringLiteral("mcpServers"), QStringLiteral("\"httpUrl\": \"%1\"").arg(kEndpoint)), false},
      {QStringLiteral("Codex CLI"), QStringLiteral("~/.codex/config.toml"),
       QStringLiteral("[mcp_servers.vellora]\nurl = \"%1\"").arg(kEndpoint), false},
  };
}

}  // namespace

McpSettingsModel::McpSettingsModel(QObject* parent)
    : QObject(parent),
      clients_({{"name", [](const McpClient& c) { return QVariant(c.name); }},
                {"configPath", [](const McpClient& c) { return QVariant(c.configPath); }},
                {"snippet", [](const McpClient& c) { return QVariant(c.snippet); }},
                {"needsNode", [](const McpClient& c) { return QVariant(c.needsNode); }}}) {
  clients_.setRows(allClients());
}

QString McpSettingsModel::endpoint() { return kEndpoint; }

const std::vector<McpClient>& McpSettingsModel::allClients() {
  static const std::vector<McpClient> clients = makeClients();
  return clients;
}

bool McpSettingsModel::copy(const QString& text) const {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  clipboard->setText(text, QClipboard::Clipboard);
  return clipboard->text(QClipboard::Clipboard) == text;
}

}  // namespace vellora
