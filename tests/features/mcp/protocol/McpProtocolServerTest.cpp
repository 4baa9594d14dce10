/*
 * Calls the protocol server directly through handle(), without HTTP, and checks the JSON replies.
 * Helpers build tools with a common schema, a server that has already answered "initialize" for a
 * chosen version, and the expected replies, which share the id 9 with call(). The tests follow a
 * tool call along its path: arguments are checked against the schema, a kept answer may stand in
 * for the handler, and the handler's result or failure is turned into a reply. Others look at what
 * is logged and how tools are listed.
 */
#include <gtest/gtest.h>

#include <QPromise>
#include <QThread>
#include <stdexcept>

#include "TestHelpers.h"
#include "core/utils/Futures.h"
#include "features/mcp/protocol/JsonRpc.h"
#include "features/mcp/protocol/McpProtocolServer.h"

using namespace vellora;
using namespace vellora::test;
using json = nlohmann::ordered_json;

namespace {

// The schema requires a string "title", so a call must carry one to reach the handler unless the
// test replaces the schema. "priority" is optional but limited to two values.
std::shared_ptr<McpTool> makeTool(const char* name, McpToolHandler handler,
                                  std::optional<McpToolAnnotations> annotations = std::nullopt) {
  auto tool = std::make_shared<McpTool>();
  tool->name = name;
  tool->description = std::string("The ") + name + " tool.";
  tool->inputSchema = json::parse(
      R"({"type":"object","properties":{"title":{"type":"string"},"priority":{"type":"string","enum":["low","high"]}},"required":["title"]})");
  tool->annotations = annotations;
  tool->handler = std::move(handler);
  return tool;
}

McpToolHandler answering(json value) {
  // The value is captured by copy, so the handler stays usable after answering() returns and gives
  // the same result on repeated calls.
  return [value](const json&) { return readyFuture(McpToolResult::ok(value)); };
}

// A protocol server that has negotiated `version`, with tools "make" (answers "created") and the given extras.
std::unique_ptr<McpProtocolServer> serverOn(const std::string& version,
                                            std::vector<std::shared_ptr<McpTool>> extras = {}) {
  auto server = std::make_unique<McpProtocolServer>(McpImplementation{"vellora", "1.0.0"});
  server->registerTool(makeTool("make", answering("created")));
  for (auto& tool : extras) server->registerTool(tool);
  // The version is settled by this request, and later replies depend on it. A mismatch is reported
  // by the check below, but the server is still returned.
  const json reply = json::parse(await(server->handle(0, "initialize", {{"protocolVersion", version}})));
  EXPECT_EQ(reply["result"]["protocolVersion"], version);
  return server;
}

json call(McpProtocolServer& server, const json& params) {
  // The id 9 must match the one in toolError() and rpcError(), because tests compare whole
  // replies.
  return json::parse(await(server.handle(9, "tools/call", params)));
}

// The expected reply when the failure is a tool result: it sits under "result", so at the JSON-RPC
// level the call succeeded.
json toolError(const std::string& text) {
  return {{"jsonrpc", "2.0"}, {"id", 9}, {"result", McpToolResult::error(text).toJson()}};
}

json rpcError(int code, const std::string& message) {
  return {{"jsonrpc", "2.0"}, {"id", 9}, {"error", {{"code", code}, {"message", message}}}};
}

struct InvalidArgumentsCase {
  const char* version;
  json arguments;
  // True for the cases on 2025-11-25; the cases on the two older versions expect code -32602
  // instead.
  bool asToolResult;  // else as a JSON-RPC error
  std::string message;
};

TEST(McpProtocolServerTest, InvalidArgumentsAreAnsweredInTheFormOfTheSessionsVersion) {
  const std::vector<InvalidArgumentsCase> cases = {
      {"2025-11-25", json::object(), true, "Invalid arguments for tool 'make': title is required"},
      {"2025-11-25", {{"title", 3}}, true, "Invalid arguments for tool 'make': title must be a string"},
      {"2025-11-25",
       {{"title", "a"}, {"priority", "urgent"}},
       true,
       R"(Invalid arguments for tool 'make': priority must be one of "low", "high")"},
      {"2025-06-18", json::object(), false, "Invalid arguments for tool 'make': title is required"},
      {"2025-03-26",
       {{"title", "a"}, {"priority", "urgent"}},
       false,
       R"(Invalid arguments for tool 'make': priority must be one of "low", "high")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.version) + " " + c.arguments.dump());
    auto server = serverOn(c.version);
    const json reply = call(*server, {{"name", "make"}, {"arguments", c.arguments}});
    EXPECT_EQ(reply, c.asToolResult ? toolError(c.message) : rpcError(-32602, c.message));
  }
  // Absent arguments are an empty object, so they miss the required title.
  auto server = serverOn("2025-11-25");
  // The reply is the same as for the empty object in the first case of the table.
  EXPECT_EQ(call(*server, {{"name", "make"}}), toolError("Invalid arguments for tool 'make': title is required"));
}

TEST(McpProtocolServerTest, ArgumentsThatAreNotAnObjectAreInvalidParamsAndRunNothing) {
  // The handler counts its runs here by reference, which shows whether a refused call still
  // reached it.
  int runs = 0;
  auto counting = makeTool("counting", [&runs](const json&) {
    ++runs;
    return readyFuture(McpToolResult::ok("ran"));
  });
  // With no required property, the argument's type is the one thing left to refuse. Otherwise a
  // missing title could hide what this test looks for.
  counting->inputSchema = json::parse(R"({"type":"object","properties":{}})");  // nothing required
  auto current = serverOn("2025-11-25", {counting});
  auto older = serverOn("2025-06-18", {counting});
  const std::string message = "Invalid arguments for tool 'counting': arguments must be an object";
  for (const json& arguments : {json(nullptr), json(3), json("title"), json::array({1}), json::array()}) {
    SCOPED_TRACE(arguments.dump());
    EXPECT_EQ(call(*current, {{"name", "counting"}, {"arguments", arguments}}), toolError(message));
    EXPECT_EQ(call(*older, {{"name", "counting"}, {"arguments", arguments}}), rpcError(-32602, message));
  }
  auto& server = current;
  // Ten calls have been refused by now, five values on each of two servers, and none ran the
  // handler.
  EXPECT_EQ(runs, 0);
  // Leaving the arguments out and passing an empty object give equal replies, and both calls run
  // the tool, hence the count of 2 below.
  EXPECT_EQ(call(*server, {{"name", "counting"}}),
            call(*server, {{"name", "counting"}, {"arguments", json::object()}}));
  EXPECT_EQ(runs, 2);
}

TEST(McpProtocolServerTest, CallsReachTheToolAndFailuresBecomeTheGenericResult) {
  // Fails before any future exists, so the server has to catch the exception around the handler
  // call itself.
  auto throwing = makeTool(
      "throwing", [](const json&) -> QFuture<McpToolResult> { throw std::runtime_error("Failed to create todo"); });
  // Here the handler returns normally and the exception is stored in the future, so it surfaces
  // when the result is read.
  auto failing = makeTool(
      "failing", [](const json&) { return failedFuture<McpToolResult>(std::runtime_error("Failed to delete todo")); });
  // Destroying an unfinished QPromise cancels its future, so the server is left with a future that
  // ends with neither a result nor a stored exception from the tool.
  auto abandoned = makeTool("abandoned", [](const json&) {
    QPromise<McpToolResult> promise;
    promise.start();
    return promise.future();  // the promise dies unfinished
  });
  // Finishes later on another thread, as a database answer does.
  auto late = makeTool("late", [](const json& arguments) {
    // The worker shares ownership of the promise. If it died when the handler returned, the future
    // would be cancelled as in "abandoned".
    auto promise = std::make_shared<QPromise<McpToolResult>>();
    promise->start();
    // Copied out on the calling thread, so the worker does not depend on the arguments still
    // existing when it runs.
    const std::string title = arguments["title"];
    QThread* worker = QThread::create([promise, title] {
      promise->addResult(McpToolResult::ok({{"title", title}}));
      promise->finish();
    });
    // Nobody joins the worker; the thread object is deleted through the event loop after it
    // finishes.
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
    return promise->future();
  });
  auto server = serverOn("2025-11-25", {throwing, failing, abandoned, late});

  // The tool's value is encoded as JSON inside the text, so the string created arrives with quotes
  // of its own.
  EXPECT_EQ(call(*server, {{"name", "make"}, {"arguments", {{"title", "a"}}}}),
            json::parse(R"({"jsonrpc":"2.0","id":9,"result":{"content":[{"type":"text","text":"\"created\""}]}})"));
  EXPECT_EQ(call(*server, {{"name", "late"}, {"arguments", {{"title", "Süß"}}}})["result"]["content"][0]["text"],
            R"({"title":"Süß"})");
  for (const char* name : {"throwing", "failing", "abandoned"}) {
    SCOPED_TRACE(name);
    // The three failures give one and the same reply; the exception's message does not appear in
    // it.
    EXPECT_EQ(call(*server, {{"name", name}, {"arguments", {{"title", "a"}}}}), toolError("Tool execution failed."));
  }
  // An unknown tool is a JSON-RPC error even on 2025-11-25, where bad arguments become a tool
  // result.
  EXPECT_EQ(call(*server, {{"name", "missing"}, {"arguments", json::object()}}),
            rpcError(-32602, "Tool 'missing' not found"));
  EXPECT_EQ(call(*server, {{"arguments", json::object()}}),
            rpcError(-32602, "Invalid params: \"name\" must be a string"));
}

// Qt's message handler is a plain function and cannot capture a local, so the list to fill is
// reached through this pointer. While it is null, messages are dropped.
QStringList* capturedLog = nullptr;
void captureMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
  if (capturedLog != nullptr) capturedLog->append(message);
}

TEST(McpProtocolServerTest, AKeptAnswerIsSentInsteadOfRunningTheBodyOnlyWhenOneStands) {
  int bodies = 0;
  std::vector<json> asked;
  auto tool = makeTool("list", [&bodies](const json&) {
    ++bodies;
    return readyFuture(McpToolResult::okText("[1]"));
  });
  // Returns the part of the reply that follows the id, so the same bytes can serve calls with
  // different ids. An empty array means that no kept answer stands and the handler runs.
  tool->keptAnswer = [&asked](const json& arguments) {
    asked.push_back(arguments);
    return arguments["title"] == "kept" ? JsonRpc::textResultAfterId("[0]", false) : QByteArray();
  };
  auto server = serverOn("2025-11-25", {tool});
  const auto text = [](const json& reply) { return reply["result"]["content"][0]["text"].get<std::string>(); };
  EXPECT_EQ(text(call(*server, {{"name", "list"}, {"arguments", {{"title", "kept"}}}})), "[0]");
  EXPECT_EQ(bodies, 0);
  EXPECT_EQ(text(call(*server, {{"name", "list"}, {"arguments", {{"title", "other"}}}})), "[1]");
  EXPECT_EQ(bodies, 1);
  // Arguments the schema refuses never reach it.
  call(*server, {{"name", "list"}, {"arguments", {{"title", 5}}}});
  // Both valid calls were asked about, in order, but not the one with title 5: the schema check
  // comes before the question for a kept answer.
  EXPECT_EQ(asked, (std::vector<json>{{{"title", "kept"}}, {{"title", "other"}}}));
}

TEST(McpProtocolServerTest, AFailureCarryingAHugeOutsideTextLogsOnlyItsStart) {
  // A refused value's text (a 4 MiB description) travels inside the failure's message.
  const std::string huge = "Sorry, TodosCompanion(description: " + std::string(4 << 20, 'x') + ")";
  auto refusing =
      makeTool("refusing", [huge](const json&) -> QFuture<McpToolResult> { throw std::runtime_error(huge); });
  auto server = serverOn("2025-11-25", {refusing});
  QStringList log;
  // The list is in place before the handler is installed. Afterwards the previous handler comes
  // back first and the pointer is cleared while the list still exists.
  capturedLog = &log;
  const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
  const json reply = call(*server, {{"name", "refusing"}, {"arguments", {{"title", "a"}}}});
  qInstallMessageHandler(previous);
  capturedLog = nullptr;

  EXPECT_EQ(reply, toolError("Tool execution failed."));
  ASSERT_EQ(log.size(), 1);
  EXPECT_LT(log.front().size(), 400);
  EXPECT_TRUE(log.front().startsWith("MCP tool refusing failed: Sorry, TodosCompanion(description: xxx"))
      << log.front().left(100).toStdString();
  // The size at the end is that of the whole message, not of the part shown: 35 bytes before the
  // x's, 4194304 of them and one bracket make 4194340.
  EXPECT_TRUE(log.front().endsWith(QString("(%1 bytes)").arg(huge.size()))) << log.front().right(40).toStdString();
}

TEST(McpProtocolServerTest, ARefusalAnswersTheGenericTextThenItsReason) {
  const std::string reason = "Project 987654321 does not exist: \"Haus\" ✓";
  // The three tools give the same reason in different ways: thrown at once, stored in a failed
  // future, and returned as a finished result. The replies must not differ.
  auto now = makeTool("now", [reason](const json&) -> QFuture<McpToolResult> { throw McpToolRefusal(reason); });
  auto later = makeTool("later", [reason](const json&) { return failedFuture<McpToolResult>(McpToolRefusal(reason)); });
  auto answered = makeTool("answered", [reason](const json&) { return readyFuture(McpToolResult::failed(reason)); });
  auto server = serverOn("2025-11-25", {now, later, answered});
  for (const char* name : {"now", "later", "answered"}) {
    SCOPED_TRACE(name);
    const json params = {{"name", name}, {"arguments", {{"title", "a"}}}};
    // The raw bytes are compared, which fixes the order of the two texts and shows that the quotes
    // are escaped while the check mark stays as UTF-8.
    EXPECT_EQ(await(server->handle(9, "tools/call", params)).toStdString(),
              R"({"jsonrpc":"2.0","id":9,"result":{"content":[{"type":"text","text":"Tool execution failed."},)"
              R"({"type":"text","text":"Project 987654321 does not exist: \"Haus\" ✓"}],"isError":true}})");
  }
}

TEST(McpProtocolServerTest, ARefusalQuotingAHugeTextAnswersOnlyItsStart) {
  const std::string huge = "started_at: Not an ISO 8601 date or date-time: " + std::string(1 << 20, '9');
  // Unlike an ordinary exception, a refusal shows its message to the client, so the limit on its
  // length has to hold in the reply and not just in the log.
  auto refusing = makeTool("refusing", [huge](const json&) -> QFuture<McpToolResult> { throw McpToolRefusal(huge); });
  auto server = serverOn("2025-11-25", {refusing});
  const json content = call(*server, {{"name", "refusing"}, {"arguments", {{"title", "a"}}}})["result"]["content"];
  ASSERT_EQ(content.size(), 2u);
  const std::string shown = content[1]["text"];
  EXPECT_LT(shown.size(), 1100u);
  EXPECT_TRUE(shown.starts_with("started_at: Not an ISO 8601 date or date-time: 999")) << shown.substr(0, 80);
  // The full size is reported after the cut: 47 bytes of introduction and 1048576 nines make
  // 1048623.
  EXPECT_TRUE(shown.ends_with("(" + std::to_string(huge.size()) + " bytes)")) << shown.substr(shown.size() - 40);
}

TEST(McpProtocolServerTest, ListsToolsInRegistrationOrderWithAnnotationsWhenGiven) {
  auto reader = makeTool("read", answering(1), McpToolAnnotations{true, false, true, false});
  auto server = serverOn("2025-06-18", {reader});
  // A name can be registered once. The refused second "read" leaves the list at two tools, as
  // checked below.
  EXPECT_THROW(server->registerTool(makeTool("read", answering(2))), std::invalid_argument);

  const json tools = json::parse(await(server->handle("l", "tools/list", nullptr)))["result"]["tools"];
  ASSERT_EQ(tools.size(), 2u);
  // Compared as text, because the order of the keys counts as well. "make" was given no
  // annotations, so the key is absent rather than null.
  EXPECT_EQ(
      tools[0].dump(),
      R"({"name":"make","description":"The make tool.","inputSchema":{"type":"object","properties":{"title":{"type":"string"},"priority":{"type":"string","enum":["low","high"]}},"required":["title"]}})");
  // The four flags come out in the order in which they were passed to McpToolAnnotations.
  EXPECT_EQ(tools[1]["annotations"].dump(),
            R"({"readOnlyHint":true,"destructiveHint":false,"idempotentHint":true,"openWorldHint":false})");
  EXPECT_EQ(await(server->handle(5, "ping", nullptr)), R"({"jsonrpc":"2.0","id":5,"result":{}})");
}

}  // namespace
