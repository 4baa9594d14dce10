#include <gtest/gtest.h>

#include <QPromise>
#include <memory>
#include <vector>

#include "RawHttpClient.h"
#include "core/network/LoopbackHttpServer.h"
#include "core/utils/Futures.h"

using namespace vellora;
using namespace vellora::test;

namespace {

const QByteArray kGet = "GET /ok HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

// A server that answers "ok" at once, or holds each request until the test releases it.
class LoopbackHttpServerTest : public ::testing::Test {
 protected:
  void start(HttpLimits limits) {
    server = std::make_unique<LoopbackHttpServer>(
        [this](const HttpRequest&) {
          if (!holdRequests) return readyFuture(HttpResponse::text(200, "ok"));
          held.push_back(std::make_shared<QPromise<HttpResponse>>());
          held.back()->start();
          return held.back()->future();
        },
        limits);
    port = server->listen(QHostAddress::LocalHost, 0);
  }
  void releaseHeld() {
    for (auto& promise : held) {
      promise->addResult(HttpResponse::text(200, "released"));
      promise->finish();
    }
    held.clear();
  }

  std::unique_ptr<LoopbackHttpServer> server;
  quint16 port = 0;
  bool holdRequests = false;
  std::vector<std::shared_ptr<QPromise<HttpResponse>>> held;
};

TEST_F(LoopbackHttpServerTest, ANormalClientIsServedThroughFloodsOfIdleAndSlowConnections) {
  HttpLimits limits;
  limits.maxConnections = 16;
  start(limits);
  std::vector<std::unique_ptr<RawHttpClient>> flood;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    // More idle sockets than the table holds, and slow ones that dribble a head that never ends.
    for (int i = 0; i < 40; ++i) flood.push_back(std::make_unique<RawHttpClient>(port));
    for (int i = 0; i < 10; ++i) {
      flood.push_back(std::make_unique<RawHttpClient>(port));
      flood.back()->send("POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: a");
    }
    RawHttpClient normal(port);
    const auto answer = normal.roundTrip(kGet);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, "ok");
    EXPECT_LE(server->connectionCount(), limits.maxConnections);
  }
}

TEST_F(LoopbackHttpServerTest, ConnectionsWithARequestInHandAreNeverClosedToMakeRoom) {
  HttpLimits limits;
  limits.maxConnections = 2;
  start(limits);
  holdRequests = true;
  RawHttpClient first(port);
  RawHttpClient second(port);
  first.send(kGet);
  second.send(kGet);
  ASSERT_TRUE(waitUntil([&] { return held.size() == 2; }));

  RawHttpClient third(port);
  const auto refused = third.read();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 503);
  EXPECT_TRUE(third.waitClosed());

  releaseHeld();
  EXPECT_EQ(first.read()->body, "released");
  EXPECT_EQ(second.read()->body, "released");
  // Both are idle now: a newcomer takes the place of the one idle longest, the other keeps serving.
  holdRequests = false;
  RawHttpClient fourth(port);
  EXPECT_EQ(fourth.roundTrip(kGet)->status, 200);
  EXPECT_TRUE(first.waitClosed());
  EXPECT_EQ(second.roundTrip(kGet)->status, 200);
}

TEST_F(LoopbackHttpServerTest, AHeadThatDoesNotArriveInTimeClosesTheConnection) {
  HttpLimits limits;
  limits.headTimeout = std::chrono::milliseconds(150);
  limits.requestTimeout = std::chrono::milliseconds(60'000);
  limits.idleTimeout = std::chrono::milliseconds(60'000);
  start(limits);

  RawHttpClient silent(port);  // never sends a byte: closed without an answer
  RawHttpClient dribbling(port);
  dribbling.send("GET /ok HTTP/1.1\r\n");
  RawHttpClient keptAlive(port);
  EXPECT_EQ(keptAlive.roundTrip(kGet)->status, 200);
  keptAlive.send("GET /ok HT");  // a kept-alive connection owes the next head from its first byte

  EXPECT_TRUE(silent.waitClosed(3000));
  const auto timedOut = dribbling.read(3000);
  ASSERT_TRUE(timedOut);
  EXPECT_EQ(timedOut->status, 408);
  EXPECT_TRUE(dribbling.waitClosed(3000));
  EXPECT_EQ(keptAlive.read(3000)->status, 408);

  // A whole head in time, then a body within the (longer) request timeout, is served.
  RawHttpClient slowBody(port);
  slowBody.send("POST /ok HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 2\r\n\r\n{");
  waitUntil([] { return false; }, 300);  // the server reads the head meanwhile
  slowBody.send("}");
  EXPECT_EQ(slowBody.read()->status, 200);
}

}  // namespace
