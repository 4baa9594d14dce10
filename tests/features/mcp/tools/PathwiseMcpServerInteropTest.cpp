/*
 * Checks the server against the official SDK client running in a Node process of its own. The
 * helper hands that process the endpoint's address and a JSON list of tool calls, then parses the
 * report it prints. One test puts recording bodies behind the server to check the handshake, the
 * tool list and a refusal; the other uses real repositories on a test database. The server must be
 * started first, since its future yields the port the client connects to.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

#include "RecordingToolHandlers.h"
#include "TestHelpers.h"
#include "TodoRepositoryFixture.h"
#include "features/mcp/tools/PathwiseMcpServer.h"
#include "features/project/data/ProjectRepositoryImpl.h"

using namespace vellora;
using namespace vellora::test;
using json = nlohmann::ordered_json;

namespace {

// Runs the official MCP TypeScript SDK client against the endpoint and returns its report.
json runSdkClient(quint16 port, const json& calls) {
  const QString client = qEnvironmentVariable("MCP_CLIENT_DIR");
  // A missing install fails here with a setup hint. The null value returned is no object, so the
  // caller's is_object() assertion then ends the test.
  if (!QDir(client + "/node_modules/@modelcontextprotocol/sdk").exists()) {
    ADD_FAILURE() << "The MCP client is not installed in " << client.toStdString()
                  << "; run scripts/setup.sh --tests (scripts/setup.d/tests/40-mcp-client.sh)";
    return {};
  }
  QProcess node;
  node.setProgram(qEnvironmentVariable("MCP_NODE"));
  // QProcess passes the list without a shell, so the quotes inside the JSON of the calls need no
  // escaping.
  node.setArguments({qEnvironmentVariable("MCP_CLIENT_SCRIPT"), client,
                     QStringLiteral("http://127.0.0.1:%1/mcp").arg(port), QString::fromStdString(calls.dump())});
  node.start();
  // The server runs on this thread: keep its event loop turning while the client talks to it.
  const bool finished = waitUntil([&] { return node.state() == QProcess::NotRunning; }, 60000);
  // A client still running after 60 seconds is killed, so that it fails the test and does not
  // outlive it.
  if (!finished) node.kill();
  EXPECT_TRUE(finished) << "the SDK client did not finish";
  EXPECT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
  const QByteArray out = node.readAllStandardOutput();
  // With exceptions turned off, output that is not JSON becomes a discarded value, which the
  // caller's is_object() check catches.
  return json::parse(out.toStdString(), nullptr, false);
}

TEST(PathwiseMcpServerInteropTest, TheOfficialClientConnectsListsAndCalls) {
  auto handlers = std::make_shared<RecordingToolHandlers>();
  PathwiseMcpServer server(handlers, 0);
  const quint16 port = static_cast<quint16>(await(server.start()));

  const json report =
      runSdkClient(port, json::array({
                             {{"name", "create_task"}, {"arguments", {{"project_id", 1}, {"title", "Buy milk"}}}},
                             {{"name", "delete_tasks"}, {"arguments", {{"ids", json::array()}}}},
                         }));
  ASSERT_TRUE(report.is_object()) << report.dump();
  EXPECT_EQ(report["serverInfo"].dump(), R"({"name":"vellora","version":"1.0.0"})");
  EXPECT_EQ(report["protocolVersion"], "2025-11-25");
  EXPECT_EQ(report["sessionId"].get<std::string>().size(), 32u);
  EXPECT_EQ(report["tools"].dump(),
            R"(["list_projects","create_project","list_statuses","create_status","list_tasks","get_task",)"
            R"("create_task","create_tasks","update_task","delete_tasks"])");

  ASSERT_EQ(report["calls"].size(), 2u);
  // ok() writes its value as JSON, so the name createTask arrives with its own quotes inside the
  // text.
  EXPECT_EQ(report["calls"][0].dump(), R"({"content":[{"type":"text","text":"\"createTask\""}]})");
  EXPECT_EQ(report["calls"][1]["isError"], true);
  EXPECT_EQ(report["calls"][1]["content"][0]["text"],
            "Invalid arguments for tool 'delete_tasks': ids must have at least 1 item");
  // Two calls were sent but one body ran: the empty ids list was refused before deleteTasks.
  ASSERT_EQ(handlers->calls.size(), 1u);
  EXPECT_EQ(handlers->calls[0].second.dump(), R"({"project_id":1,"title":"Buy milk"})");
}

class PathwiseMcpServerInteropDatabaseTest : public TodoRepositoryFixture {};

TEST_F(PathwiseMcpServerInteropDatabaseTest, TheOfficialClientCreatesListsAndMissesTasks) {
  ProjectRepositoryImpl projects(db());
  // The project must exist before the client runs, because the calls refer to it as project 1.
  await(projects.createProject("Inbox"));
  PathwiseMcpServer server(repo(), projects, 0);
  const quint16 port = static_cast<quint16>(await(server.start()));

  const json report = runSdkClient(
      port, json::array({
                {{"name", "create_task"},
                 {"arguments", {{"project_id", 1}, {"title", "Buy milk"}, {"started_at", "2025-05-03T09:00:00"}}}},
                {{"name", "list_tasks"}, {"arguments", {{"project_id", 1}}}},
                {{"name", "get_task"}, {"arguments", {{"id", 99}}}},
            }));
  ASSERT_TRUE(report.is_object()) << report.dump();
  ASSERT_EQ(report["calls"].size(), 3u);
  // The call sends no priority, status or end time, so this text also pins the defaults: low,
  // status 1, and an end one hour after the start, 09:00 to 10:00.
  const std::string task = R"({"id":1,"title":"Buy milk","description":null,"priority":"low","is_urgent":false,)"
                           R"("status_id":1,"project_id":1,"started_at":"2025-05-03T09:00:00.000",)"
                           R"("completed_at":"2025-05-03T10:00:00.000"})";
  EXPECT_EQ(report["calls"][0].dump(), json({{"content", {{{"type", "text"}, {"text", task}}}}}).dump());
  EXPECT_EQ(report["calls"][1]["content"][0]["text"], "[" + task + "]");
  EXPECT_EQ(report["calls"][2]["isError"], true);
  EXPECT_EQ(report["calls"][2]["content"].dump(), R"([{"type":"text","text":"Task not found"}])");
  EXPECT_EQ(rows("SELECT title FROM todos"), std::vector<std::string>{"Buy milk"});
}

}  // namespace
