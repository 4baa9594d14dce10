/*
 * Exercises the HTTP endpoint in front of the protocol server at two levels. One fixture starts it
 * on a loopback port and talks to it over raw sockets, which covers request checks, status codes,
 * sessions, keep-alive, limits, timeouts and stopping. The other passes requests straight to
 * handle() with a clock that the test moves, so the rules for a full session table can be checked
 * without waiting. In both, a client first sends "initialize" to get a session id and then names
 * that id in its later requests. The endpoint receives a factory for protocol servers rather than
 * a finished server.
 */
#include <gtest/gtest.h>

#include <QPromise>

#include "RawHttpClient.h"
#include "TestHelpers.h"
#include "core/utils/Futures.h"
#include "features/mcp/protocol/StreamableHttpEndpoint.h"

using namespace vellora;
using namespace vellora::test;
using json = nlohmann::ordered_json;

namespace {

// Exactly 40 bytes long. Several requests below write "Content-Length: 40" by hand, so a change to
// this text must change them too.
const QByteArray kPing = R"({"jsonrpc":"2.0","id":1,"method":"ping"})";
const QByteArray kPong = R"({"jsonrpc":"2.0","id":1,"result":{}})";
const QByteArray kForbidden = "Forbidden: blocked by DNS rebinding protection";

std::unique_ptr<McpProtocolServer> echoServer() {
  auto tool = std::make_shared<McpTool>();
  tool->name = "echo";
  tool->description = "Answers its text.";
  tool->inputSchema = json::parse(R"({"type":"object","properties":{"text":{"type":"string"}},"required":["text"]})");
  // The text is answered as a JSON value, so one comes back as "one" with its quotes.
  tool->handler = [](const json& arguments) { return readyFuture(McpToolResult::ok(arguments["text"])); };
  auto server = std::make_unique<McpProtocolServer>(McpImplementation{"test", "0.1"});
  server->registerTool(tool);
  return server;
}

class StreamableHttpEndpointTest : public ::testing::Test {
 protected:
  void SetUp() override { start({}); }

  // A test may call this again with other limits: the endpoint from SetUp() is then replaced, and
  // clients have to connect to the new port.
  void start(HttpLimits limits) {
    endpoint = std::make_unique<StreamableHttpEndpoint>("127.0.0.1", 0, "/mcp", echoServer, limits);
    // The endpoint was given port 0, so the actual port is known only once start() has finished.
    port = static_cast<quint16>(await(endpoint->start()));
  }

  std::unique_ptr<StreamableHttpEndpoint> endpoint;
  quint16 port = 0;
};

struct RawCase {
  const char* name;
  QByteArray request;  // "{session}" stands for a live session id
  int status;
  // No value means the body is not compared, whereas an empty array demands an empty body, as for
  // the two cases with status 202.
  std::optional<QByteArray> body;  // exact body when given
};

const QByteArray kSession = "Mcp-Session-Id: {session}\r\n";

TEST_F(StreamableHttpEndpointTest, RawRequestsGetTheTransportsAnswers) {
  // Some cases fix the order of checks: a foreign host on an unknown path gets 403, not 404.
  // Others fix the id in an error: it is null when the body cannot be parsed, but 7 is returned
  // when that id was readable and merely the version was wrong.
  const std::vector<RawCase> cases = {
      {"loopback address with port", mcpPost(kPing, kSession), 200, kPong},
      {"localhost in capitals", mcpPost(kPing, kSession, "LOCALHOST"), 200, kPong},
      {"bracketed IPv6 loopback with port", mcpPost(kPing, kSession, "[::1]:4433"), 200, kPong},
      {"foreign host", mcpPost(kPing, kSession, "evil.example"), 403, kForbidden},
      {"loopback name as a prefix", mcpPost(kPing, kSession, "127.0.0.1.evil.example"), 403, kForbidden},
      {"loopback name as a suffix", mcpPost(kPing, kSession, "evil-localhost:4433"), 403, kForbidden},
      {"host with a bad port", mcpPost(kPing, kSession, "localhost:http"), 403, kForbidden},
      {"no Host header", "POST /mcp HTTP/1.1\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}", 403,
       kForbidden},
      {"loopback origin", mcpPost(kPing, kSession + "Origin: http://localhost:5173\r\n"), 200, kPong},
      {"foreign origin", mcpPost(kPing, kSession + "Origin: https://evil.example\r\n"), 403, kForbidden},
      {"origin with a loopback prefix", mcpPost(kPing, kSession + "Origin: http://localhost.evil.example\r\n"), 403,
       kForbidden},
      {"opaque origin", mcpPost(kPing, kSession + "Origin: null\r\n"), 403, kForbidden},
      {"forbidden even on another path", "GET /other HTTP/1.1\r\nHost: evil.example\r\n\r\n", 403, kForbidden},
      {"another path", "GET /other HTTP/1.1\r\nHost: localhost\r\n\r\n", 404, std::nullopt},
      {"path with a trailing slash", "POST /mcp/ HTTP/1.1\r\nHost: localhost\r\nContent-Length: 0\r\n\r\n", 404,
       std::nullopt},
      {"query string is not part of the path",
       "POST /mcp?probe=1 HTTP/1.1\r\nHost: localhost\r\nMcp-Session-Id: {session}\r\nContent-Type: "
       "application/json\r\nContent-Length: 40\r\n\r\n" +
           kPing,
       200, kPong},
      {"GET has no stream", "GET /mcp HTTP/1.1\r\nHost: localhost\r\nAccept: text/event-stream\r\n\r\n", 405,
       std::nullopt},
      {"PUT is not a transport method", "PUT /mcp HTTP/1.1\r\nHost: localhost\r\nContent-Length: 0\r\n\r\n", 405,
       std::nullopt},
      {"notification", mcpPost(R"({"jsonrpc":"2.0","method":"notifications/initialized"})", kSession), 202, ""},
      {"client response", mcpPost(R"({"jsonrpc":"2.0","id":"s1","result":{}})", kSession), 202, ""},
      {"batch", mcpPost("[" + kPing + "]", kSession), 400,
       R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Invalid Request: batch requests are not supported"}})"},
      {"malformed JSON", mcpPost(R"({"jsonrpc":"2.0","id":1,"method":)", kSession), 400,
       R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error: the body is not valid JSON"}})"},
      {"not JSON-RPC 2.0", mcpPost(R"({"jsonrpc":"1.0","id":7,"method":"ping"})", kSession), 400,
       R"({"jsonrpc":"2.0","id":7,"error":{"code":-32600,"message":"Invalid Request: \"jsonrpc\" must be \"2.0\""}})"},
      {"null id", mcpPost(R"({"jsonrpc":"2.0","id":null,"method":"ping"})", kSession), 400, std::nullopt},
      {"no session", mcpPost(kPing), 400,
       R"({"jsonrpc":"2.0","id":null,"error":{"code":-32000,"message":"Bad Request: Mcp-Session-Id header is required"}})"},
      {"unknown session", mcpPost(kPing, "Mcp-Session-Id: 0123456789abcdef0123456789abcdef\r\n"), 404,
       R"({"jsonrpc":"2.0","id":null,"error":{"code":-32001,"message":"Session not found"}})"},
      {"supported protocol version header", mcpPost(kPing, kSession + "MCP-Protocol-Version: 2025-06-18\r\n"), 200,
       kPong},
      {"unsupported protocol version header", mcpPost(kPing, kSession + "MCP-Protocol-Version: 2024-01-01\r\n"), 400,
       R"x({"jsonrpc":"2.0","id":null,"error":{"code":-32000,"message":"Bad Request: Unsupported protocol version: 2024-01-01 (supported versions: 2025-11-25, 2025-06-18, 2025-03-26)"}})x"},
      {"unknown method", mcpPost(R"({"jsonrpc":"2.0","id":2,"method":"resources/list"})", kSession), 200,
       R"({"jsonrpc":"2.0","id":2,"error":{"code":-32601,"message":"Method not found: resources/list"}})"},
      {"body that is not JSON by type",
       "POST /mcp HTTP/1.1\r\nHost: localhost\r\nMcp-Session-Id: {session}\r\nContent-Type: "
       "text/plain\r\nContent-Length: 40\r\n\r\n" +
           kPing,
       415, std::nullopt},
      {"client that refuses JSON",
       "POST /mcp HTTP/1.1\r\nHost: localhost\r\nMcp-Session-Id: {session}\r\nAccept: text/html\r\nContent-Type: "
       "application/json\r\nContent-Length: 40\r\n\r\n" +
           kPing,
       406, std::nullopt},
      {"DELETE without a session", "DELETE /mcp HTTP/1.1\r\nHost: localhost\r\n\r\n", 400, std::nullopt},
      {"ill-formed UTF-8 in the body", mcpPost("{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"p\xFFng\"}", kSession), 400,
       R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error: the body is not valid JSON"}})"},
      {"arguments nested a hundred thousand deep",
       mcpPost(R"({"jsonrpc":"2.0","id":4,"method":"tools/call","params":{"name":"echo","arguments":{"text":)" +
                   QByteArray(100000, '[') + QByteArray(100000, ']') + "}}}",
               kSession),
       400,
       R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Invalid Request: JSON nested deeper than 64 levels"}})"},
      {"brackets inside strings do not count",
       mcpPost(R"({"jsonrpc":"2.0","id":5,"method":"tools/call","params":{"name":"echo","arguments":{"text":")" +
                   QByteArray(1000, '[') + R"(\"{"}}})",
               kSession),
       200, std::nullopt},
  };
  RawHttpClient client(port);
  const QByteArray session = openMcpSession(client);
  // One live session serves the whole table, so a case that ended it would make later ones fail.
  ASSERT_EQ(session.size(), 32);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own connection, so one that the server closes after a refusal does not
    // affect the next.
    RawHttpClient fresh(port);
    QByteArray request = c.request;
    // The placeholder stands in the headers and not in a body, so putting in the 32 characters
    // leaves the declared body length correct.
    request.replace("{session}", session);
    const auto response = fresh.roundTrip(request);
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->status, c.status) << response->body.left(300).toStdString();
    if (c.body) {
      EXPECT_EQ(response->body, *c.body);
    }
  }
  // The refusals and errors left the session usable.
  EXPECT_EQ(client.roundTrip(mcpPost(kPing, "Mcp-Session-Id: " + session + "\r\n"))->body, kPong);
}

TEST_F(StreamableHttpEndpointTest, InitializeNegotiatesTheVersionAndIssuesDistinctSessions) {
  RawHttpClient client(port);
  const auto older = client.roundTrip(mcpPost(
      R"({"jsonrpc":"2.0","id":"a","method":"initialize","params":{"protocolVersion":"2025-03-26","capabilities":{}}})"));
  ASSERT_TRUE(older);
  EXPECT_EQ(
      older->body,
      R"({"jsonrpc":"2.0","id":"a","result":{"protocolVersion":"2025-03-26","capabilities":{"tools":{}},"serverInfo":{"name":"test","version":"0.1"}}})");
  EXPECT_EQ(older->header("content-type"), "application/json");
  const auto future = client.roundTrip(mcpPost(
      R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2099-01-01","capabilities":{}}})"));
  ASSERT_TRUE(future);
  // A version the server does not know is not an error: it answers with 2025-11-25 and leaves the
  // choice to the client.
  EXPECT_EQ(json::parse(future->body)["result"]["protocolVersion"], "2025-11-25");

  const QByteArray first = older->header("mcp-session-id").value_or("");
  const QByteArray second = future->header("mcp-session-id").value_or("");
  EXPECT_NE(first, second);
  for (const QByteArray& id : {first, second}) {
    EXPECT_EQ(id.size(), 32);
    // fromHex() skips characters that are not hex digits and toHex() writes lower case, so the
    // round trip returns the same text only for lower-case hex. The 32 digits stand for 16 bytes.
    EXPECT_TRUE(QByteArray::fromHex(id).toHex() == id) << id.constData();
  }
  EXPECT_EQ(endpoint->sessionCount(), 2u);

  const auto missingVersion =
      client.roundTrip(mcpPost(R"({"jsonrpc":"2.0","id":2,"method":"initialize","params":{}})"));
  ASSERT_TRUE(missingVersion);
  EXPECT_EQ(json::parse(missingVersion->body)["error"]["code"], -32602);
  // A failed "initialize" must not leave a session behind, so there is no header and the count
  // below is still 2.
  EXPECT_FALSE(missingVersion->header("mcp-session-id"));
  EXPECT_EQ(endpoint->sessionCount(), 2u);
}

TEST_F(StreamableHttpEndpointTest, DeleteEndsTheSession) {
  RawHttpClient client(port);
  const QByteArray session = openMcpSession(client);
  const QByteArray header = "Mcp-Session-Id: " + session + "\r\n";
  const QByteArray remove = "DELETE /mcp HTTP/1.1\r\nHost: localhost\r\n" + header + "\r\n";
  EXPECT_EQ(client.roundTrip(remove)->status, 200);
  EXPECT_EQ(endpoint->sessionCount(), 0u);
  EXPECT_EQ(client.roundTrip(mcpPost(kPing, header))->status, 404);
  // The session is already gone, so a second DELETE gets the same status as any request with an
  // unknown id.
  EXPECT_EQ(client.roundTrip(remove)->status, 404);
}

TEST_F(StreamableHttpEndpointTest, KeepAliveAndPipelinedRequestsAreAnsweredInOrder) {
  RawHttpClient client(port);
  const QByteArray header = "Mcp-Session-Id: " + openMcpSession(client) + "\r\n";
  auto call = [&](int id, const char* text) {
    return mcpPost(QByteArray(R"({"jsonrpc":"2.0","id":)") + QByteArray::number(id) +
                       R"(,"method":"tools/call","params":{"name":"echo","arguments":{"text":")" + text + R"("}}})",
                   header);
  };
  // The three requests leave in one write before any answer is read, so the server finds the next
  // request already waiting behind the first.
  client.send(call(1, "one") + call(2, "two") + call(3, "three"));
  for (const char* expected : {R"("one")", R"("two")", R"("three")"}) {
    const auto response = client.read();
    ASSERT_TRUE(response);
    EXPECT_EQ(json::parse(response->body)["result"]["content"][0]["text"], expected);
    EXPECT_EQ(response->header("connection"), "keep-alive");
  }
  EXPECT_TRUE(client.connected());

  // The client asks for the connection to end. The answer must still arrive complete before the
  // close.
  const auto last = client.roundTrip(
      "POST /mcp HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\nContent-Type: application/json\r\n" + header +
      "Content-Length: 40\r\n\r\n" + kPing);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->body, kPong);
  EXPECT_EQ(last->header("connection"), "close");
  EXPECT_TRUE(client.waitClosed());
}

TEST_F(StreamableHttpEndpointTest, OversizedRequestsAreRefusedAndClosedWhileOthersAreServed) {
  RawHttpClient bystander(port);
  const QByteArray header = "Mcp-Session-Id: " + openMcpSession(bystander) + "\r\n";

  RawHttpClient bigBody(port);
  // The limit is 4 MiB, or 4194304 bytes, and this announces one more. A single byte of body is
  // sent, so the refusal must come from the declared length without waiting for the rest.
  const auto tooLarge = bigBody.roundTrip(
      "POST /mcp HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\nContent-Length: 4194305\r\n\r\n{");
  ASSERT_TRUE(tooLarge);
  EXPECT_EQ(tooLarge->status, 413);
  EXPECT_TRUE(bigBody.waitClosed());

  RawHttpClient bigHead(port);
  // The blank line that ends the headers is never sent, so the server has to refuse while the head
  // is still growing.
  bigHead.send("POST /mcp HTTP/1.1\r\nHost: localhost\r\nX-Padding: " + QByteArray(64 * 1024, 'a'));
  const auto headTooLarge = bigHead.read();
  ASSERT_TRUE(headTooLarge);
  EXPECT_EQ(headTooLarge->status, 431);
  EXPECT_TRUE(bigHead.waitClosed());

  // A body of exactly the limit still gets through the HTTP layer (here it is not JSON).
  RawHttpClient atLimit(port);
  const auto limit = atLimit.roundTrip(mcpPost(QByteArray(4 * 1024 * 1024, ' '), header));
  ASSERT_TRUE(limit);
  EXPECT_EQ(limit->status, 400);

  // The session and connection opened before the oversized requests still work after them.
  EXPECT_EQ(bystander.roundTrip(mcpPost(kPing, header))->body, kPong);
}

// Sessions driven through handle(), without sockets, on a clock the test moves.
class StreamableHttpSessionTableTest : public ::testing::Test {
 protected:
  StreamableHttpSessionTableTest() : endpoint("127.0.0.1", 0, "/mcp", echoServer) {
    // The lambda reads nowMs at each call, so a test moves the endpoint's time by changing that
    // member.
    endpoint.setClock([this] { return nowMs; });
  }

  // Builds the request as the endpoint expects it after parsing, with header names in lower case
  // and a loopback host that passes the host check. Without a session id the header is left out,
  // not sent empty.
  HttpResponse post(const QByteArray& body, const QByteArray& session = {}) {
    HttpRequest request;
    request.method = "POST";
    request.target = request.path = "/mcp";
    request.headers = {{"host", "127.0.0.1:4433"}, {"content-type", "application/json"}};
    if (!session.isEmpty()) request.headers.emplace_back("mcp-session-id", session);
    request.body = body;
    return await(endpoint.handle(request));
  }
  HttpResponse initialize() {
    return post(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-11-25"}})");
  }
  // Returns an empty id when the reply carries none, as when a new session is refused. The name is
  // matched exactly, in the spelling used for responses.
  QByteArray open() {
    const HttpResponse response = initialize();
    for (const auto& [name, value] : response.headers) {
      if (name == "Mcp-Session-Id") return value;
    }
    return {};
  }

  StreamableHttpEndpoint endpoint;
  qint64 nowMs = 1'000'000;
};

const QByteArray kInitialized = R"({"jsonrpc":"2.0","method":"notifications/initialized"})";

TEST_F(StreamableHttpSessionTableTest, AFloodOfBareInitializesNeitherLocksOutANewAgentNorEndsAWorkingOne) {
  const QByteArray agent = open();
  ASSERT_EQ(post(kInitialized, agent).status, 202);
  // This call is what sets the agent apart from the sessions that merely shook hands; the final
  // checks depend on it.
  ASSERT_EQ(post(kPing, agent).body, kPong);
  // A client that finished its handshake and left without DELETE holds no agent's work.
  const QByteArray leftBehind = open();
  ASSERT_EQ(post(kInitialized, leftBehind).status, 202);

  nowMs += 1'000;
  // These sessions never make a call. They are accepted even when the table is full, because older
  // ones without a call give way.
  for (int i = 0; i < 300; ++i) ASSERT_EQ(initialize().status, 200) << "flood call " << i;
  // The flood fills the table to its limit but does not push it beyond.
  EXPECT_EQ(endpoint.sessionCount(), StreamableHttpEndpoint::kMaxSessions);

  const QByteArray newcomer = open();
  ASSERT_FALSE(newcomer.isEmpty());
  EXPECT_EQ(post(kPing, newcomer).body, kPong);
  // The agent is the oldest session here and yet survives, while leftBehind, which finished the
  // handshake but made no call, is gone.
  EXPECT_EQ(post(kPing, agent).body, kPong);
  EXPECT_EQ(post(kPing, leftBehind).status, 404);
}

TEST_F(StreamableHttpSessionTableTest, WhileEverySessionIsActiveANewcomerWaitsForTheFirstToTurnAMinuteIdle) {
  // Every session makes a call, one every 100 ms; the first call is at 0.
  const qint64 start = nowMs;
  std::vector<QByteArray> agents;
  // Fills the table with sessions that have each made a call. The calls are 100 ms apart, so
  // agents[0] is the first to have been idle for a minute, followed by agents[1] 100 ms later.
  for (std::size_t i = 0; i < StreamableHttpEndpoint::kMaxSessions; ++i) {
    agents.push_back(open());
    ASSERT_EQ(post(kPing, agents.back()).body, kPong);
    nowMs += 100;
  }
  struct Moment {
    qint64 sinceFirstCallMs;
    QByteArray retryAfter;  // none: served
  };
  // Retry-After is the time until the first session has been idle for 60 seconds, rounded up to
  // whole seconds. At 25600 ms, 34400 ms remain, which gives 35; at 59999 ms the last millisecond
  // still gives 1 and not 0. At exactly 60000 ms the place is free.
  const std::vector<Moment> moments = {{25'600, "35"}, {59'001, "1"}, {59'999, "1"}, {60'000, {}}};
  for (const Moment& moment : moments) {
    SCOPED_TRACE(moment.sinceFirstCallMs);
    nowMs = start + moment.sinceFirstCallMs;
    const HttpResponse response = initialize();
    if (moment.retryAfter.isEmpty()) {
      EXPECT_EQ(response.status, 200);
      continue;
    }
    EXPECT_EQ(response.status, 503);
    EXPECT_EQ(
        response.body,
        R"({"jsonrpc":"2.0","id":null,"error":{"code":-32000,"message":"Service Unavailable: too many open sessions"}})");
    EXPECT_EQ(response.headers.back(), (std::pair<QByteArray, QByteArray>("Retry-After", moment.retryAfter)));
    // A refused newcomer neither adds a session nor removes one.
    EXPECT_EQ(endpoint.sessionCount(), StreamableHttpEndpoint::kMaxSessions);
  }
  // The newcomer took the place of the session idle longest; a bare one goes before one idle over a minute.
  nowMs = start + 70'000;
  // By now agents[1], last used at 100 ms, has been idle for over a minute, but the newcomer
  // served at 60000 ms has made no call. That bare session gives way first, so agents[1] still
  // answers below.
  EXPECT_EQ(initialize().status, 200);
  EXPECT_EQ(post(kPing, agents[0]).status, 404);
  EXPECT_EQ(post(kPing, agents[1]).body, kPong);
}

TEST_F(StreamableHttpSessionTableTest, EveryRequestTellsTheActivityObserverRefusedOnesIncluded) {
  int requests = 0;
  endpoint.setActivityObserver([&requests] { ++requests; });
  const QByteArray session = open();
  EXPECT_EQ(post(kPing, session).body, kPong);
  EXPECT_EQ(post(kPing, "no-such-session").status, 404);
  // The three are the "initialize" inside open(), the ping and the request with the unknown
  // session.
  EXPECT_EQ(requests, 3) << "an idle timer would give memory back in the middle of the load";
}

TEST_F(StreamableHttpEndpointTest, ANewConnectionTakesThePlaceOfTheLongestIdleOneWhenTheTableIsFull) {
  HttpLimits limits;
  limits.maxConnections = 2;
  // Replaces the endpoint made by SetUp(), whose limit on connections was the default.
  start(limits);
  RawHttpClient first(port);
  RawHttpClient second(port);
  const QByteArray header = "Mcp-Session-Id: " + openMcpSession(first) + "\r\n";
  // Makes this connection the more recently used of the two, so the first is the one to go when a
  // third arrives.
  EXPECT_EQ(second.roundTrip(mcpPost(kPing, header))->body, kPong);
  RawHttpClient third(port);
  EXPECT_EQ(third.roundTrip(mcpPost(kPing, header))->body, kPong);
  EXPECT_TRUE(first.waitClosed());
  // The session outlives its connection.
  EXPECT_EQ(second.roundTrip(mcpPost(kPing, header))->body, kPong);
}

TEST_F(StreamableHttpEndpointTest, SlowOrIdleClientsTimeOutWithoutHoldingOthers) {
  HttpLimits limits;
  // The limits are shortened so that the test ends quickly; the idle limit is twice the other two.
  limits.headTimeout = std::chrono::milliseconds(150);
  limits.requestTimeout = std::chrono::milliseconds(150);
  limits.idleTimeout = std::chrono::milliseconds(300);
  start(limits);

  RawHttpClient halfSent(port);
  // The head is complete and announces 40 bytes, but 10 arrive, so it is the body that keeps the
  // server waiting.
  halfSent.send("POST /mcp HTTP/1.1\r\nHost: localhost\r\nContent-Length: 40\r\n\r\n{\"jsonrpc\"");
  RawHttpClient bystander(port);
  const QByteArray header = "Mcp-Session-Id: " + openMcpSession(bystander) + "\r\n";
  // Answered while the half-sent request is still open, which shows that one stalled client does
  // not block another.
  EXPECT_EQ(bystander.roundTrip(mcpPost(kPing, header))->body, kPong);

  const auto timedOut = halfSent.read();
  ASSERT_TRUE(timedOut);
  EXPECT_EQ(timedOut->status, 408);
  EXPECT_TRUE(halfSent.waitClosed());

  RawHttpClient idle(port);
  // This client sends nothing at all. The test asks just for the close, not for an answer before
  // it.
  EXPECT_TRUE(idle.waitClosed());
}

TEST_F(StreamableHttpEndpointTest, AGracefulStopAnswersTheCallsInFlight) {
  // A tool whose answers wait until the test releases them, as writes wait for the database.
  std::vector<std::shared_ptr<QPromise<McpToolResult>>> writes;
  endpoint = std::make_unique<StreamableHttpEndpoint>("127.0.0.1", 0, "/mcp", [&writes] {
    auto tool = std::make_shared<McpTool>();
    tool->name = "write";
    tool->description = "Waits.";
    tool->inputSchema = json::parse(R"({"type":"object","properties":{}})");
    tool->handler = [&writes](const json&) {
      // Each call leaves an unfinished promise here, so the test decides when its answer becomes
      // available.
      writes.push_back(std::make_shared<QPromise<McpToolResult>>());
      writes.back()->start();
      return writes.back()->future();
    };
    auto server = std::make_unique<McpProtocolServer>(McpImplementation{"test", "0.1"});
    server->registerTool(tool);
    return server;
  });
  port = static_cast<quint16>(await(endpoint->start()));
  std::vector<std::unique_ptr<RawHttpClient>> clients;
  for (int i = 0; i < 3; ++i) {
    clients.push_back(std::make_unique<RawHttpClient>(port));
    const QByteArray header = "Mcp-Session-Id: " + openMcpSession(*clients.back()) + "\r\n";
    clients.back()->send(
        mcpPost(R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":"write","arguments":{}}})", header));
  }
  // Stopping before the three calls have reached the tool would test something else, so the test
  // waits until they are in flight.
  ASSERT_TRUE(waitUntil([&] { return writes.size() == 3; }));

  auto stopped = endpoint->stopGracefully();
  // Sessions are dropped as soon as the stop begins, and new connections are no longer accepted,
  // although three calls are still unanswered.
  EXPECT_EQ(endpoint->sessionCount(), 0u);
  EXPECT_FALSE(RawHttpClient(port).connected());
  // The results are given after the stop began, so they can reach the clients only if the open
  // connections are kept until their answers are sent.
  for (auto& write : writes) {
    write->addResult(McpToolResult::ok("done"));
    write->finish();
  }
  for (auto& client : clients) {
    const auto answer = client->read();
    ASSERT_TRUE(answer);
    EXPECT_EQ(json::parse(answer->body)["result"]["content"][0]["text"], R"("done")");
    // Tells the client not to send another request on this connection.
    EXPECT_EQ(answer->header("connection"), "close");
  }
  // The future of the stop finishes once the pending work is done, so it is checked after the
  // answers have been read.
  EXPECT_TRUE(waitUntil([&] { return stopped.isFinished(); }));
}

}  // namespace
