/*
 * Drives the server over real local HTTP connections and checks what agents receive, which thread
 * the bodies run on, and how a stop treats calls in progress. The endpoint answers on a thread of
 * its own while tool bodies run on the test's thread, so a test must either turn its event loop or
 * let stop() do so before a body can run. Recording bodies serve the protocol, threading and stop
 * tests; the last fixture uses real repositories to check change signals and the list answers that
 * the server keeps and reuses.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QPromise>
#include <QTcpServer>
#include <atomic>
#include <thread>

#include "BlockingMcpClient.h"
#include "RawHttpClient.h"
#include "RecordingToolHandlers.h"
#include "TestHelpers.h"
#include "TodoRepositoryFixture.h"
#include "features/mcp/protocol/JsonRpc.h"
#include "features/mcp/tools/CrossThreadTaskTools.h"
#include "features/mcp/tools/PathwiseMcpServer.h"
#include "features/project/data/ProjectRepositoryImpl.h"

using namespace vellora;
using namespace vellora::test;
using json = nlohmann::ordered_json;

namespace {

class PathwiseMcpServerTest : public ::testing::Test {
 protected:
  // The server is built with port 0, so the system picks a free port and start() reports which one
  // it was.
  void SetUp() override { port = static_cast<quint16>(await(server.start())); }

  // The raw body of a tools/call answer in a fresh session of `version`.
  QByteArray callTool(const char* version, const json& params) {
    // Each call opens its own connection and session, so one test can compare protocol versions
    // without state carried over between calls.
    RawHttpClient client(port);
    const QByteArray session = openMcpSession(client, version);
    const json request = {{"jsonrpc", "2.0"}, {"id", 3}, {"method", "tools/call"}, {"params", params}};
    const auto response =
        client.roundTrip(mcpPost(QByteArray::fromStdString(request.dump()), "Mcp-Session-Id: " + session + "\r\n"));
    // Without a response the body is empty, and json::parse() in the caller then throws, which
    // fails the test.
    return response ? response->body : QByteArray();
  }

  // Must stay declared before `server`, whose initializer takes it; members are initialized in the
  // order of their declaration.
  std::shared_ptr<RecordingToolHandlers> handlers = std::make_shared<RecordingToolHandlers>();
  PathwiseMcpServer server{handlers, 0};
  quint16 port = 0;
};

TEST_F(PathwiseMcpServerTest, ListsTheTenToolsExactlyAsAgentsSeeThem) {
  QFile golden(QStringLiteral(MCP_GOLDEN_DIR "/tools-list.golden.json"));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  // Parsing and dumping the golden file drops its whitespace but keeps its key order, because the
  // json type here is the ordered one. Changing the order of keys or tools therefore fails the
  // comparison, while reformatting the file does not.
  const QByteArray expected = R"({"jsonrpc":"2.0","id":2,"result":)" +
                              QByteArray::fromStdString(json::parse(golden.readAll().toStdString()).dump()) + "}";

  RawHttpClient client(port);
  const QByteArray session = openMcpSession(client);
  ASSERT_FALSE(session.isEmpty());
  const auto response = client.roundTrip(
      mcpPost(R"({"jsonrpc":"2.0","id":2,"method":"tools/list","params":{}})", "Mcp-Session-Id: " + session + "\r\n"));
  ASSERT_TRUE(response);
  EXPECT_EQ(response->body.toStdString(), expected.toStdString());
  // Listing the tools is answered without running a body.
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
  // Each row holds the tool name, the arguments to send and the body expected to run. The color
  // 4278190335 is above 2147483647, so it also shows that a value too large for a signed 32-bit
  // integer gets through.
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
    // The handlers are shared by the whole loop; without this the size check below would fail from
    // the second row on.
    handlers->calls.clear();
    const QByteArray answer = callTool("2025-11-25", {{"name", tool}, {"arguments", arguments}});
    // The recorder answers its own name as JSON text, so dump() supplies the quotes: the text for
    // get_task is "getTask" with the quotes included.
    EXPECT_EQ(json::parse(answer)["result"]["content"][0]["text"], json(body).dump());
    ASSERT_EQ(handlers->calls.size(), 1u);
    EXPECT_EQ(handlers->calls[0].first, body);
    EXPECT_EQ(handlers->calls[0].second, arguments);
  }
}

TEST_F(PathwiseMcpServerTest, RefusesInvalidArgumentsBeforeAnyBodyRuns) {
  // Each row pairs the params of a call with the exact message. Nested faults are reported by
  // path, as in tasks[0].title, and 9223372036854775808 is one more than the largest signed 64-bit
  // integer, so it is refused as out of range.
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
    // The protocol version of the session decides the form of a refusal: under 2025-11-25 it is a
    // tool result marked as an error, which the agent's model can read.
    EXPECT_EQ(current["result"], McpToolResult::error(message).toJson());
    const json older = json::parse(callTool("2025-06-18", params));
    // Under 2025-06-18 the same message comes back as a JSON-RPC error with the code for invalid
    // params.
    EXPECT_EQ(older["error"].dump(), json({{"code", -32602}, {"message", message}}).dump());
  }
  // Checked after the whole loop: no refused call, in either version, may have reached a body.
  EXPECT_TRUE(handlers->calls.empty());
  EXPECT_EQ(json::parse(callTool("2025-03-26", {{"name", "drop_tables"}}))["error"]["message"],
            "Tool 'drop_tables' not found");
}

TEST_F(PathwiseMcpServerTest, StartFailsWhenThePortIsTaken) {
  // The fixture's server is still listening on this port, so the second one cannot bind it.
  PathwiseMcpServer second{handlers, port};
  try {
    await(second.start());
    FAIL() << "start() succeeded on a taken port";
  } catch (const HttpListenError& error) {
    EXPECT_NE(std::string(error.what()).find("127.0.0.1:" + std::to_string(port)), std::string::npos) << error.what();
  }
  // 70000 is above 65535, the highest port. It must be refused and not cut down to 16 bits, which
  // would quietly listen on 4464.
  PathwiseMcpServer invalid{handlers, 70000};
  EXPECT_THROW(await(invalid.start()), HttpListenError);
}

TEST_F(PathwiseMcpServerTest, TheEndpointAnswersWhileThisThreadIsBusyAndTheBodiesRunHere) {
  EXPECT_TRUE(server.endpointThread().isRunning());
  EXPECT_NE(&server.endpointThread(), QThread::currentThread());
  // This thread turns no event loop here: only an endpoint on a thread of its own can answer.
  BlockingMcpClient busy(port, 5000);
  // initialize() blocks this thread, so it succeeds only if the endpoint needs nothing from this
  // thread to open a session.
  EXPECT_TRUE(busy.initialize());

  // A tool call needs this thread for its body; the client waits on a thread of its own.
  std::optional<QJsonValue> answer;
  // Set after `answer` is written, so once this thread sees it as true the answer is complete.
  std::atomic<bool> done{false};
  std::thread agent([&] {
    BlockingMcpClient client(port, 5000);
    if (client.initialize()) answer = client.callTool("get_task", R"({"id":4})");
    done = true;
  });
  // Turns this thread's event loop while waiting, which is what lets the body of get_task run
  // here.
  const bool answered = waitUntil([&] { return done.load(); });
  // Joined before the assertions: leaving the test with a joinable std::thread would end the
  // process.
  agent.join();
  ASSERT_TRUE(answered);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->toString(), "\"getTask\"");
  // The request arrived on the endpoint's thread, yet the one recorded body ran on this thread.
  EXPECT_EQ(handlers->threads, std::vector<QThread*>{QThread::currentThread()});
}

// A call whose body is still waiting for its database (a future finished later through this thread's posted
// events, as the database delivers) when the application quits.
class PathwiseMcpServerStopTest : public ::testing::Test {
 protected:
  // Sends create_task from a thread of its own and waits until its body runs here.
  void callUnderWay() {
    // The agent blocks on its answer, so it needs its own thread; this one has to stay free to run
    // the body. `agentDone` is set last, so `answered` may be read once it is true.
    agent = std::thread([this] {
      BlockingMcpClient client(port, 5000);
      if (client.initialize()) answered = client.callTool("create_task", R"({"project_id":1,"title":"a"})");
      agentDone = true;
    });
    // A recorded call means that the body has started, though its answer may still be open. Tests
    // wrap this helper in ASSERT_NO_FATAL_FAILURE because a failed ASSERT returns from the helper
    // alone.
    ASSERT_TRUE(waitUntil([&] { return !handlers->calls.empty(); }));
  }
  // Every body answers "created" once a database thread has taken `delay` to write it, through this thread's
  // posted events.
  void answerFromTheDatabaseAfter(std::chrono::milliseconds delay) {
    handlers->answer = [this, delay] {
      // The thread and the posted event share the promise, which keeps it alive until the event
      // has run; a QPromise destroyed unfinished cancels its future.
      auto promise = std::make_shared<QPromise<McpToolResult>>();
      promise->start();
      // Holds one thread per test: a second body would assign over a joinable std::thread, which
      // ends the process. Tests using this helper therefore send a single call.
      database = std::thread([this, delay, promise] {
        std::this_thread::sleep_for(delay);
        // The queued call runs on the application's thread, and only when that thread turns its
        // events. A stop that merely blocked would never see the result arrive.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, promise] {
              written = true;
              promise->addResult(McpToolResult::ok("created"));
              promise->finish();
            },
            Qt::QueuedConnection);
      });
      return promise->future();
    };
  }
  // Both threads use members of this fixture, so they must end before the members are destroyed. A
  // test may have joined one already, hence the joinable() checks.
  void TearDown() override {
    if (agent.joinable()) agent.join();
    if (database.joinable()) database.join();
  }

  // The next three members depend on their order: the handlers go into the server, and the server
  // must exist before start() can yield the port.
  std::shared_ptr<RecordingToolHandlers> handlers = std::make_shared<RecordingToolHandlers>();
  std::unique_ptr<PathwiseMcpServer> server = std::make_unique<PathwiseMcpServer>(handlers, 0);
  int port = await(server->start());
  std::thread agent;
  std::atomic<bool> agentDone{false};
  std::optional<QJsonValue> answered;
  std::thread database;
  std::atomic<bool> written{false};
};

TEST_F(PathwiseMcpServerStopTest, StoppingLetsACallUnderWayFinishItsWorkWithinTheBudget) {
  answerFromTheDatabaseAfter(std::chrono::milliseconds(50));
  ASSERT_NO_FATAL_FAILURE(callUnderWay());
  QElapsedTimer clock;
  clock.start();
  server->stop(std::chrono::milliseconds(5000));
  // True right after stop() returns, with no event loop turned by the test itself, so stop() must
  // have processed this thread's posted events while it waited.
  EXPECT_TRUE(written);
  // The body needs about 50 ms of a 5000 ms budget: stop() has to return once the call is done and
  // not sit out the rest.
  EXPECT_LT(clock.elapsed(), 2000);
  EXPECT_FALSE(server->endpointThread().isRunning());
  database.join();
  // The port no longer takes sessions after the stop.
  EXPECT_FALSE(BlockingMcpClient(port, 1000).initialize());
}

TEST_F(PathwiseMcpServerStopTest, ACallStillWritingWhenTheBudgetEndsIsAnsweredBeforeItsConnectionCloses) {
  // A loaded machine: the database takes longer than the stop's budget for idle connections.
  answerFromTheDatabaseAfter(std::chrono::milliseconds(400));
  ASSERT_NO_FATAL_FAILURE(callUnderWay());
  // The body needs 400 ms against a budget of 50 ms. The budget alone must not cut off a call
  // whose body has started; that takes the second limit, left at its default here.
  server->stop(std::chrono::milliseconds(50));
  database.join();
  ASSERT_TRUE(waitUntil([&] { return agentDone.load(); }));
  EXPECT_TRUE(written);
  ASSERT_TRUE(answered);
  EXPECT_EQ(answered->toString(), "\"created\"");
}

TEST_F(PathwiseMcpServerStopTest, CallsWhoseBodiesHaveNotStartedAreRefusedAndWriteNothing) {
  // This thread turns no events until the stop, so each body waits behind it, as one does behind a busy
  // database: the endpoint has read every request and handed each call over.
  constexpr int kAgents = 3;
  // Sized before the threads start, so each agent writes to its own element and the vector never
  // reallocates under them.
  std::vector<std::optional<QJsonObject>> results(kAgents);
  std::vector<std::thread> agents;
  for (int i = 0; i < kAgents; ++i) {
    agents.emplace_back([this, &results, i] {
      BlockingMcpClient client(port, 5000);
      if (client.initialize()) results[i] = client.callToolResult("create_task", R"({"project_id":1,"title":"a"})");
    });
  }
  const QDeadlineTimer deadline(5000);
  while (server->callsUnderWay() < kAgents && !deadline.hasExpired()) {
    // Sleeps instead of using waitUntil(), which would turn this thread's events and let the
    // waiting bodies run.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(server->callsUnderWay(), kAgents);
  server->stop(std::chrono::milliseconds(50));
  for (std::thread& agent : agents) agent.join();

  // stop() turns this thread's events, yet the bodies queued there must not run: a refused
  // create_task may leave no task behind.
  EXPECT_TRUE(handlers->calls.empty());
  for (const auto& result : results) {
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->value("isError").toBool());
    const QJsonArray content = result->value("content").toArray();
    // The agent still gets a proper answer: the general failure text first, then the reason that
    // the server is closing.
    ASSERT_EQ(content.size(), 2);
    EXPECT_EQ(content.at(0).toObject().value("text").toString(), McpToolResult::kFailedText);
    EXPECT_EQ(content.at(1).toObject().value("text").toString(), CrossThreadTaskTools::kClosingReason);
  }
}

TEST_F(PathwiseMcpServerStopTest, StoppingGivesUpOnACallThatNeverEndsAfterItsLimit) {
  // The promise is started but not finished, so the call stays open until the test completes it
  // after the stop.
  auto promise = std::make_shared<QPromise<McpToolResult>>();
  promise->start();
  handlers->answer = [promise] { return promise->future(); };
  ASSERT_NO_FATAL_FAILURE(callUnderWay());
  QElapsedTimer clock;
  clock.start();
  // The first value is the budget and the second the limit for calls already running. This call
  // never ends by itself, so stop() has to wait the full 300 ms and then give up.
  server->stop(std::chrono::milliseconds(100), std::chrono::milliseconds(300));
  EXPECT_GE(clock.elapsed(), 300);
  EXPECT_LT(clock.elapsed(), 2000);
  // The agent's connection went with the endpoint; the body's late answer and the server's end harm nothing.
  ASSERT_TRUE(waitUntil([&] { return agentDone.load(); }));
  EXPECT_FALSE(answered);
  // Finishing the promise now imitates a body that completes after the endpoint is gone. Events
  // are turned once with the server alive and once after its destruction, so anything posted by
  // the late result is delivered in both states.
  promise->addResult(McpToolResult::ok("late"));
  promise->finish();
  QCoreApplication::processEvents();
  server.reset();
  QCoreApplication::processEvents();
}

class PathwiseMcpServerDatabaseTest : public TodoRepositoryFixture {};

TEST_F(PathwiseMcpServerDatabaseTest, AnAgentsWriteReachesListenersHereAndListsAnswerItsExactText) {
  ProjectRepositoryImpl projects(db());
  await(projects.createProject("Inbox"));
  PathwiseMcpServer server(repo(), projects, 0);
  const auto port = static_cast<quint16>(await(server.start()));
  std::vector<QThread*> listeners;
  // Connected without a context object, so the lambda runs directly on the emitting thread and
  // records where the signal was raised.
  QObject::connect(&repo(), &TodoRepository::changed, [&listeners] { listeners.push_back(QThread::currentThread()); });

  RawHttpClient client(port);
  const QByteArray session = "Mcp-Session-Id: " + openMcpSession(client) + "\r\n";
  // Quotes, a line break, a tab and multi-byte UTF-8 characters would each show a fault in
  // escaping, which happens twice: once in the task list's JSON and again when that text goes into
  // the response.
  const std::string title = "Buy \"oat\" milk\n\ttoday \xE2\x80\x94 caf\xC3\xA9";
  const json create = {{"jsonrpc", "2.0"},
                       {"id", 3},
                       {"method", "tools/call"},
                       {"params",
                        {{"name", "create_task"},
                         {"arguments", {{"project_id", 1}, {"title", title}, {"started_at", "2025-05-03T09:00:00"}}}}}};
  const auto created = client.roundTrip(mcpPost(QByteArray::fromStdString(create.dump()), session));
  ASSERT_TRUE(created);
  ASSERT_EQ(created->status, 200) << created->body.toStdString();
  // The change event may still be on its way when the HTTP answer is back, so it is waited for.
  ASSERT_TRUE(waitUntil([&] { return events.size() == 1; }));
  EXPECT_EQ(events[0].todo().title.toStdString(), title);
  EXPECT_EQ(listeners, std::vector<QThread*>{QThread::currentThread()});

  // The second answer is the kept one, written from stored bytes: they must not differ from the first.
  const QByteArray list = mcpPost(R"({"jsonrpc":"2.0","id":4,"method":"tools/call","params":{"name":"list_tasks",)"
                                  R"("arguments":{"project_id":1}}})",
                                  session);
  const auto first = client.roundTrip(list);
  const auto second = client.roundTrip(list);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(second->body.toStdString(), first->body.toStdString());
  // Parsed twice because the tool's text is itself a JSON document held in a string.
  const json tasks = json::parse(json::parse(first->body)["result"]["content"][0]["text"].get<std::string>());
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0]["title"], title);
}

// A kept list is written from stored bytes with only the id put in: whatever the id, the bytes must be those of
// the full document, and a write to the project's tasks must make the next list read again.
TEST_F(PathwiseMcpServerDatabaseTest, AKeptListAnswersTheFullDocumentUnderEveryIdUntilATaskIsWritten) {
  ProjectRepositoryImpl projects(db());
  await(projects.createProject("Inbox"));
  PathwiseMcpServer server(repo(), projects, 0);
  const auto port = static_cast<quint16>(await(server.start()));
  RawHttpClient client(port);
  const QByteArray session = "Mcp-Session-Id: " + openMcpSession(client) + "\r\n";
  const auto call = [&](const json& id, const json& params) {
    const json request = {{"jsonrpc", "2.0"}, {"id", id}, {"method", "tools/call"}, {"params", params}};
    return client.roundTrip(mcpPost(QByteArray::fromStdString(request.dump()), session));
  };
  const json list = {{"name", "list_tasks"}, {"arguments", {{"project_id", 1}}}};
  // Ids that are hard to splice into stored bytes: 9007199254740993 is 2^53 + 1 and would turn
  // into 9007199254740992 if it passed through a double, and the strings hold quotes, backslashes,
  // control characters and multi-byte text.
  const std::vector<json> ids = {1,
                                 0,
                                 -3,
                                 9007199254740993LL,
                                 "",
                                 "req-7",
                                 "say \"hi\" \\ back\nslash\t",
                                 "\x01\x1F control",
                                 "caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x93\x8B",
                                 "</script>"};
  for (std::size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(ids[i].dump());
    const std::string title = "Task " + std::to_string(i);
    // Each round writes a task first, which must drop the list kept from the round before.
    // Otherwise the read below would lack the new task.
    const auto created =
        call(static_cast<int>(i), {{"name", "create_task"}, {"arguments", {{"project_id", 1}, {"title", title}}}});
    ASSERT_TRUE(created && created->status == 200);
    // The first list after the write reads the database, and its answer is the one that is kept.
    const auto read = call(ids[i], list);
    // Behind the application's back: a kept answer does not see it.
    raw().exec("UPDATE todos SET title = 'Changed outside'");
    const auto kept = call(ids[i], list);
    ASSERT_TRUE(read && kept);
    // Equal bodies show that the second answer was the kept one: a fresh read would carry the
    // title 'Changed outside'.
    EXPECT_EQ(kept->body.toStdString(), read->body.toStdString());
    EXPECT_EQ(kept->header("content-type"), "application/json");
    const json answer = json::parse(kept->body.toStdString());
    const std::string text = answer["result"]["content"][0]["text"].get<std::string>();
    // Rebuilds the whole response from the id and the text by the ordinary route, so a wrongly
    // escaped id in the spliced bytes shows up as a difference.
    EXPECT_EQ(kept->body, JsonRpc::serialize(JsonRpc::result(ids[i], McpToolResult::okText(text).toJson())));
    // Read again after the create: every task so far, the newest with its own title.
    const json tasks = json::parse(text);
    // In round 2, for example, three tasks exist and the last is "Task 2"; the earlier ones
    // already have the title set from outside, so only the newest is checked by name.
    ASSERT_EQ(tasks.size(), i + 1);
    EXPECT_EQ(tasks.back()["title"], title);
  }
}

}  // namespace
