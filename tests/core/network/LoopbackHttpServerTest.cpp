#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPromise>
#include <QThread>
#include <atomic>
#include <memory>
#include <vector>

#include "RawHttpClient.h"
#include "core/network/LoopbackHttpServer.h"
#include "core/utils/Futures.h"

using namespace vellora;
using namespace vellora::test;

namespace {

const QByteArray kGet = "GET /ok HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

// A plain socket the test drives itself: one that never reads, or one of a burst that connects while the
// server's event loop is not running.
class RawSocket {
 public:
  // A small receive buffer keeps the kernel from taking much of an answer on the client's behalf.
  explicit RawSocket(quint16 port, bool blocking = true) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    const int small = 4096;
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    if (!blocking) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  }
  ~RawSocket() { ::close(fd_); }
  RawSocket(const RawSocket&) = delete;
  RawSocket& operator=(const RawSocket&) = delete;

  void send(const QByteArray& bytes) { ::send(fd_, bytes.constData(), static_cast<size_t>(bytes.size()), 0); }
  // Whether the connection is established, waiting up to `timeoutMs`.
  bool established(int timeoutMs) {
    pollfd entry{fd_, POLLOUT, 0};
    return ::poll(&entry, 1, timeoutMs) == 1 && (entry.revents & POLLOUT) != 0 && (entry.revents & POLLERR) == 0;
  }

 private:
  int fd_;
};

// A server that answers `answer` at once, or holds each request until the test releases it.
class LoopbackHttpServerTest : public ::testing::Test {
 protected:
  void start(HttpLimits limits) {
    server = std::make_unique<LoopbackHttpServer>(
        [this](const HttpRequest&) {
          ++calls;
          if (!holdRequests) return readyFuture(HttpResponse::text(200, answer));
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
  QByteArray answer = "ok";
  int calls = 0;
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

TEST_F(LoopbackHttpServerTest, AConnectionAcceptedIntoAFullTableIsAnswered503NotDropped) {
  HttpLimits limits;
  limits.maxConnections = 2;
  start(limits);
  holdRequests = true;
  RawHttpClient busy(port);
  busy.send(kGet);
  ASSERT_TRUE(waitUntil([&] { return held.size() == 1; }));
  RawHttpClient notYetSent(port);  // accepted, its request still on the way
  ASSERT_TRUE(waitUntil([&] { return server->connectionCount() == 2; }));

  RawHttpClient newcomer(port);  // takes the place of the one without a request, which is told so
  notYetSent.send(kGet);
  const auto refused = notYetSent.read();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 503);
  EXPECT_EQ(refused->header("retry-after"), "1");
  EXPECT_EQ(refused->header("connection"), "close");
  EXPECT_TRUE(notYetSent.waitClosed());

  newcomer.send(kGet);
  ASSERT_TRUE(waitUntil([&] { return held.size() == 2; }));
  // Both places hold a request now: a burst of newcomers that send at once are each answered 503.
  std::vector<std::unique_ptr<RawHttpClient>> burst;
  for (int i = 0; i < 20; ++i) {
    burst.push_back(std::make_unique<RawHttpClient>(port));
    burst.back()->send(kGet);
  }
  for (auto& client : burst) {
    const auto answer = client->read();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 503);
    EXPECT_TRUE(client->waitClosed());
  }
  releaseHeld();
  EXPECT_EQ(busy.read()->body, "released");
  EXPECT_EQ(newcomer.read()->body, "released");
  EXPECT_EQ(calls, 2);
}

TEST_F(LoopbackHttpServerTest, ABurstOfConnectionsWaitsInTheListenQueueWhileTheServerIsBusy) {
  HttpLimits limits;
  limits.maxConnections = 512;
  start(limits);
  // The event loop does not run meanwhile, as when a handler holds it: only the kernel's queue takes them. One
  // that does not fit is retried after a second, so half a second tells the two apart.
  std::vector<std::unique_ptr<RawSocket>> burst;
  for (int i = 0; i < 300; ++i) burst.push_back(std::make_unique<RawSocket>(port, false));
  QDeadlineTimer deadline(500);
  int established = 0;
  for (auto& socket : burst) established += socket->established(static_cast<int>(deadline.remainingTime())) ? 1 : 0;
  EXPECT_EQ(established, 300);
  for (auto& socket : burst) socket->send(kGet);
  EXPECT_TRUE(waitUntil([&] { return calls == 300; }));
}

TEST_F(LoopbackHttpServerTest, AReaderThatStopsReadingIsDroppedWithItsAnswer) {
  HttpLimits limits;
  limits.requestTimeout = std::chrono::milliseconds(60'000);
  limits.idleTimeout = std::chrono::milliseconds(60'000);
  limits.writeStallTimeout = std::chrono::milliseconds(300);
  answer = QByteArray(4 * 1024 * 1024, 'x');
  start(limits);

  RawSocket stalled(port);
  stalled.send(kGet);
  RawHttpClient reader(port);  // reads a while the other stalls
  const auto read = reader.roundTrip(kGet);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->body.size(), answer.size());
  EXPECT_TRUE(waitUntil([&] { return server->connectionCount() == 1; }));
  EXPECT_TRUE(reader.connected());
}

// A stop: the listener closes, every request already with the handler is answered and every connection ends.
TEST_F(LoopbackHttpServerTest, AGracefulStopAnswersTheRequestsInFlightAndClosesTheRest) {
  start({});
  holdRequests = true;
  std::vector<std::unique_ptr<RawHttpClient>> inFlight;
  for (int i = 0; i < 3; ++i) {
    inFlight.push_back(std::make_unique<RawHttpClient>(port));
    inFlight.back()->send(kGet);
  }
  ASSERT_TRUE(waitUntil([&] { return held.size() == 3; }));
  holdRequests = false;
  RawHttpClient keptAlive(port);
  EXPECT_EQ(keptAlive.roundTrip(kGet)->status, 200);
  holdRequests = true;
  RawHttpClient halfSent(port);
  halfSent.send("POST /ok HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 10\r\n\r\n{");
  ASSERT_TRUE(waitUntil([&] { return server->connectionCount() == 5; }));

  auto stopped = server->stopGracefully(std::chrono::milliseconds(10'000));
  RawHttpClient late(port);
  EXPECT_FALSE(late.connected());
  EXPECT_TRUE(keptAlive.waitClosed());
  const auto refused = halfSent.read();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 503);
  EXPECT_TRUE(halfSent.waitClosed());
  EXPECT_FALSE(stopped.isFinished());

  releaseHeld();
  for (auto& client : inFlight) {
    const auto answered = client->read();
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->body, "released");
    EXPECT_EQ(answered->header("connection"), "close");
  }
  EXPECT_TRUE(waitUntil([&] { return stopped.isFinished(); }));
  EXPECT_EQ(calls, 4);  // the half-sent request never reached the handler
}

TEST_F(LoopbackHttpServerTest, AGracefulStopAnswersARequestWithTheHandlerPastItsBudgetWithinTheAnswersLimit) {
  start({});
  holdRequests = true;
  RawHttpClient slow(port);
  slow.send(kGet);
  RawHttpClient idle(port);
  ASSERT_TRUE(waitUntil([&] { return held.size() == 1; }));

  auto stopped = server->stopGracefully(std::chrono::milliseconds(50), std::chrono::milliseconds(5'000));
  EXPECT_TRUE(idle.waitClosed());
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(waitUntil([&] { return clock.elapsed() > 200; }));
  EXPECT_FALSE(stopped.isFinished());
  releaseHeld();
  const auto answered = slow.read();
  ASSERT_TRUE(answered);
  EXPECT_EQ(answered->body, "released");
  EXPECT_TRUE(waitUntil([&] { return stopped.isFinished(); }));
}

TEST_F(LoopbackHttpServerTest, AGracefulStopDropsWhatIsNotAnsweredWithinItsLimit) {
  start({});
  holdRequests = true;
  RawHttpClient stuck(port);
  stuck.send(kGet);
  ASSERT_TRUE(waitUntil([&] { return held.size() == 1; }));

  auto stopped = server->stopGracefully(std::chrono::milliseconds(100), std::chrono::milliseconds(200));
  EXPECT_TRUE(waitUntil([&] { return stopped.isFinished(); }));
  EXPECT_TRUE(stuck.waitClosed());
  EXPECT_EQ(server->connectionCount(), 0);
  releaseHeld();  // a late answer finds no connection
  EXPECT_FALSE(stuck.read(100));
}

// Qt's complaints about objects used from the wrong thread ("Timers cannot be started from another thread").
std::atomic<int> threadWarnings{0};
void countThreadWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtDebugMsg && message.contains("thread")) ++threadWarnings;
}

TEST(LoopbackHttpServerThreadTest, AServerMovedToItsOwnThreadServesAndStopsThere) {
  threadWarnings = 0;
  const QtMessageHandler previous = qInstallMessageHandler(countThreadWarnings);
  QThread thread;
  thread.start();
  std::atomic<int> heldCount{0};
  std::vector<std::shared_ptr<QPromise<HttpResponse>>> held;  // touched on the server's thread only
  auto server = std::make_unique<LoopbackHttpServer>([&](const HttpRequest&) {
    held.push_back(std::make_shared<QPromise<HttpResponse>>());
    held.back()->start();
    ++heldCount;
    return held.back()->future();
  });
  server->moveToThread(&thread);
  quint16 port = 0;
  QMetaObject::invokeMethod(
      server.get(), [&] { port = server->listen(QHostAddress::LocalHost, 0); }, Qt::BlockingQueuedConnection);

  RawHttpClient client(port);
  client.send(kGet);
  ASSERT_TRUE(waitUntil([&] { return heldCount == 1; }));
  QFuture<void> stopped;
  QMetaObject::invokeMethod(
      server.get(),
      [&] {
        stopped = server->stopGracefully(std::chrono::milliseconds(5'000));
        held.front()->addResult(HttpResponse::text(200, "released"));
        held.front()->finish();
      },
      Qt::BlockingQueuedConnection);
  const auto answer = client.read();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->body, "released");
  EXPECT_EQ(answer->header("connection"), "close");
  EXPECT_TRUE(waitUntil([&] { return stopped.isFinished(); }));

  QMetaObject::invokeMethod(
      server.get(), [&] { server.reset(); }, Qt::BlockingQueuedConnection);
  thread.quit();
  thread.wait();
  qInstallMessageHandler(previous);
  EXPECT_EQ(threadWarnings, 0);
}

}  // namespace
