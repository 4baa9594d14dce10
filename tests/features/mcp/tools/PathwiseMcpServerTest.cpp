#include <gtest/gtest.h>

#include <QFile>
#include <QTcpServer>

#include "RawHttpClient.h"
#include "RecordingToolHandlers.h"
#include "TestHelpers.h"
#include "features/mcp/tools/PathwiseMcpServer.h"

using namespace vellora;
using namespace vellora::test;
using json = nlohmann::ordered_json;

namespace {

class PathwiseMcpServerTest : public ::testing::Test {
 protected:
  void SetUp() override { port = static_cast<quint16>(await(server.start())); }

  // The raw body of a tools/call answer in a fresh session of `version`.
  QByteArray callTool(const char* version, const json& params) {
    RawHttpClient client(port);
    const QByteArray session = openMcpSession(client, version);
    const json request = {{"jsonrpc", "2.0"}, {"id", 3}, {"method", "tools/call"}, {"params", params}};
    const auto response =
        client.roundTrip(mcpPost(QByteArray::fromStdString(request.dump()), "Mcp-Session-Id: " + session + "\r\n"));
    return response ? response->body : QByteArray();
  }

  std::shared_ptr<RecordingToolHandlers> handlers = std::make_shared<RecordingToolHandlers>();
  PathwiseMcpServer server{handlers, 0};
  quint16 port = 0;
};

TEST_F(PathwiseMcpServerTest, ListsTheTenToolsExactlyAsAgentsSeeThem) {
  QFile golden(QStringLiteral(MCP_GOLDEN_DIR "/tools-list.golden.json"));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  const QByteArray expected = R"({"jsonrpc":"2.0","id":2,"result":)" +
                              QByteArray::fromStdString(json::parse(golden.readAll().toStdString()).dump()) + "}";

  RawHttpClient client(port);
  const QByteArray session = openMcpSession(client);
  ASSERT_FALSE(session.isEmpty());
  const auto response = client.roundTrip(
      mcpPost(R"({"jsonrpc":"2.0","id":2,"method":"tools/list","params":{}})", "Mcp-Session-Id: " + session + "\r\n"));
  ASSERT_TRUE(response);
  EXPECT_EQ(response->body.toStdString(), expected.toStdString());
  EXPECT_TRUE(handlers->calls.empty());
}

TEST_F(PathwiseMcpServerTest, IntroducesItselfAsVellora) {
  RawHttpClient client(port);
  const auto response = client.roundTrip(mcpPost(
      R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{}}})"));
  ASSERT_TRUE(response);
  EXPECT_EQ(json::parse(response->body)["result"]["serverInfo"].dump(), R"({"name":"vellora","version":"1.0.0"})");
}

TEST_F(PathwiseMcpServerTest, EachToolReachesItsBodyWithItsArguments) {
  const std::vector<std::tuple<const char*, json, const char*>> cases = {
      {"list_projects", json::object(), "listProjects"},
      {"create_project", {{"name", "Home"}}, "createProject"},
      {"list_statuses", {{"project_id", 1}}, "listStatuses"},
      {"create_status", {{"project_id", 1}, {"name", "Review"}, {"color", 4278190335}}, "createStatus"},
      {"list_tasks", {{"project_id", 1}, {"search", "milk"}, {"is_urgent", true}}, "listTasks"},
      {"get_task", {{"id", 4}}, "getTask"},
      {"create_task",
       {{"project_id", 1}, {"title", "Buy milk"}, {"priority", "high"}, {"related_task_ids", {2, 3}}},
       "createTask"},
      {"create_tasks",
       {{"project_id", 1}, {"tasks", {{{"title", "a"}}, {{"title", "b"}, {"duration_minutes", 30}}}}},
       "createTasks"},
      {"update_task", {{"id", 4}, {"status", "Done"}}, "updateTask"},
      {"delete_tasks", {{"ids", {4, 5, 6}}}, "deleteTasks"},
  };
  for (const auto& [tool, arguments, body] : cases) {
    SCOPED_TRACE(tool);
    handlers->calls.clear();
    const QByteArray answer = callTool("2025-11-25", {{"name", tool}, {"arguments", arguments}});
    EXPECT_EQ(json::parse(answer)["result"]["content"][0]["text"], json(body).dump());
    ASSERT_EQ(handlers->calls.size(), 1u);
    EXPECT_EQ(handlers->calls[0].first, body);
    EXPECT_EQ(handlers->calls[0].second, arguments);
  }
}

TEST_F(PathwiseMcpServerTest, RefusesInvalidArgumentsBeforeAnyBodyRuns) {
  const std::vector<std::tuple<json, std::string>> cases = {
      {{{"name", "create_task"}, {"arguments", {{"project_id", 1}}}},
       "Invalid arguments for tool 'create_task': title is required"},
      {{{"name", "create_task"}, {"arguments", {{"project_id", 1}, {"title", "a"}, {"priority", "urgent"}}}},
       R"(Invalid arguments for tool 'create_task': priority must be one of "low", "medium", "high")"},
      {{{"name", "create_tasks"}, {"arguments", {{"project_id", 1}, {"tasks", json::array()}}}},
       "Invalid arguments for tool 'create_tasks': tasks must have at least 1 item"},
      {{{"name", "create_tasks"}, {"arguments", {{"project_id", 1}, {"tasks", {{{"status_id", 2}}}}}}},
       "Invalid arguments for tool 'create_tasks': tasks[0].title is required"},
      {{{"name", "delete_tasks"}, {"arguments", {{"ids", json::array()}}}},
       "Invalid arguments for tool 'delete_tasks': ids must have at least 1 item"},
      {{{"name", "get_task"}, {"arguments", {{"id", 1.5}}}},
       "Invalid arguments for tool 'get_task': id must be an integer"},
      {{{"name", "update_task"}, {"arguments", {{"id", 1}, {"related_task_ids", {"2"}}}}},
       "Invalid arguments for tool 'update_task': related_task_ids[0] must be an integer"},
      {{{"name", "create_project"}, {"arguments", {{"name", 5}}}},
       "Invalid arguments for tool 'create_project': name must be a string"},
      {{{"name", "list_tasks"}, {"arguments", {{"project_id", 1}, {"is_urgent", "yes"}}}},
       "Invalid arguments for tool 'list_tasks': is_urgent must be a boolean"},
      {{{"name", "create_task"}, {"arguments", {{"project_id", 1}, {"title", "a"}, {"related_task_ids", 3}}}},
       "Invalid arguments for tool 'create_task': related_task_ids must be an array"},
      {{{"name", "create_task"}, {"arguments", {{"project_id", 1}, {"title", "a"}, {"started_at", nullptr}}}},
       "Invalid arguments for tool 'create_task': started_at must be a string"},
      {{{"name", "list_statuses"}, {"arguments", {{"project_id", 9223372036854775808ULL}}}},
       "Invalid arguments for tool 'list_statuses': project_id is out of range for an integer"},
      {{{"name", "get_task"}}, "Invalid arguments for tool 'get_task': id is required"},
      {{{"name", "get_task"}, {"arguments", {1}}},
       "Invalid arguments for tool 'get_task': arguments must be an object"},
      // Null is not "no arguments": it is refused like any other non-object.
      {{{"name", "get_task"}, {"arguments", nullptr}},
       "Invalid arguments for tool 'get_task': arguments must be an object"},
  };
  for (const auto& [params, message] : cases) {
    SCOPED_TRACE(message);
    const json current = json::parse(callTool("2025-11-25", params));
    EXPECT_EQ(current["result"], McpToolResult::error(message).toJson());
    const json older = json::parse(callTool("2025-06-18", params));
    EXPECT_EQ(older["error"].dump(), json({{"code", -32602}, {"message", message}}).dump());
  }
  EXPECT_TRUE(handlers->calls.empty());
  EXPECT_EQ(json::parse(callTool("2025-03-26", {{"name", "drop_tables"}}))["error"]["message"],
            "Tool 'drop_tables' not found");
}

TEST_F(PathwiseMcpServerTest, StartFailsWhenThePortIsTaken) {
  PathwiseMcpServer second{handlers, port};
  try {
    await(second.start());
    FAIL() << "start() succeeded on a taken port";
  } catch (const HttpListenError& error) {
    EXPECT_NE(std::string(error.what()).find("127.0.0.1:" + std::to_string(port)), std::string::npos) << error.what();
  }
  PathwiseMcpServer invalid{handlers, 70000};
  EXPECT_THROW(await(invalid.start()), HttpListenError);
}

}  // namespace
