/*
 * Drives a loopback HTTP server whose connections are judged by the user who owns the client's
 * socket, and expects 403 for a user other than the configured one or for an owner that can't be
 * found. The fixture keeps a queue of scripted owners that the fake lookup reads through a
 * pointer, so a test can refill it after start(), but has to do so before the client connects. The
 * handler and the lookup count their calls in the fixture as well. The last test leaves the script
 * out and uses a real socket of another user, which takes root.
 */
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <deque>
#include <memory>
#include <vector>

#include "DebugLog.h"
#include "RawHttpClient.h"
#include "core/network/ConnectionOwnerCheck.h"
#include "core/network/LoopbackHttpServer.h"
#include "core/utils/Futures.h"

using namespace vellora;
using namespace vellora::test;

namespace {

constexpr quint32 kOwnUid = 1000;
const QByteArray kGet = "GET /ok HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

// Plays the owners of the connections in the order they are accepted; our own user once they run out.
class ScriptedOwners final : public PeerOwnerLookup {
 public:
  // Borrows both pointers. The object itself goes to the server's check, while the test goes on
  // changing the queue and reading the counter.
  explicit ScriptedOwners(std::deque<PeerOwner>* owners, int* lookups) : owners_(owners), lookups_(lookups) {}
  PeerOwner ownerOf(qintptr) override {
    ++*lookups_;
    // An empty queue counts as our own user, so a test that scripts nothing gets 200. The lookup
    // is still counted.
    if (owners_->empty()) return {kOwnUid, 1, {}};
    PeerOwner next = owners_->front();
    owners_->pop_front();
    return next;
  }

 private:
  std::deque<PeerOwner>* owners_;
  int* lookups_;
};

// The status of the answer to one GET, 0 for none (a closed connection).
int statusOf(RawHttpClient& client) {
  const auto response = client.roundTrip(kGet);
  return response ? response->status : 0;
}

PeerOwner user(quint32 uid) { return {uid, 1, {}}; }
// Carries no uid at all, only the reason, which the check is expected to repeat in the log.
PeerOwner unknown(const char* why) { return {std::nullopt, 0, why}; }

class ConnectionOwnerCheckTest : public ::testing::Test {
 protected:
  void start(HttpLimits limits = {}) {
    server = std::make_unique<LoopbackHttpServer>(
        [this](const HttpRequest&) {
          ++calls;
          return readyFuture(HttpResponse::text(200, "ok"));
        },
        limits);
    // Set before listen(), so that the first connection is already checked. The user is the fixed
    // 1000 rather than that of the process, which keeps the results the same whoever runs the
    // tests.
    server->setOwnerCheck(
        std::make_unique<ConnectionOwnerCheck>(std::make_unique<ScriptedOwners>(&owners, &lookups), kOwnUid));
    port = server->listen(QHostAddress::LocalHost, 0);
  }

  std::unique_ptr<LoopbackHttpServer> server;
  quint16 port = 0;
  std::deque<PeerOwner> owners;
  int lookups = 0;
  int calls = 0;
};

TEST_F(ConnectionOwnerCheckTest, OnlyTheUsersOwnConnectionsReachTheHandler) {
  struct Case {
    const char* name;
    PeerOwner owner;
    int status;
    QByteArray body;
  };
  const std::vector<Case> cases = {
      {"our user", user(kOwnUid), 200, "ok"},
      {"another user", user(65534), 403, ConnectionOwnerCheck::kOtherUserMessage},
      {"root, when we are not root", user(0), 403, ConnectionOwnerCheck::kOtherUserMessage},
      {"owner not found", unknown("no such interface"), 403, ConnectionOwnerCheck::kUnknownOwnerMessage},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One entry for one connection. The lookup pops it on accept, so it must be in place before
    // the client below connects.
    owners = {c.owner};
    lookups = 0;
    calls = 0;
    RawHttpClient client(port);
    // A request and a kept-alive second one behind it.
    const auto first = client.roundTrip(kGet);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, c.status);
    EXPECT_EQ(first->body, c.body);
    if (c.status == 200) {
      EXPECT_EQ(client.roundTrip(kGet)->status, 200);
      EXPECT_EQ(calls, 2);
    } else {
      EXPECT_EQ(first->header("connection"), "close");
      EXPECT_TRUE(client.waitClosed());
      EXPECT_EQ(calls, 0) << "a refused connection's request reached the handler";
    }
    // Status alone would not show a second lookup: the queue is empty by then and would answer
    // with our own user, giving 200 again. The counter does show it.
    EXPECT_EQ(lookups, 1) << "the owner is looked up once, when the connection is accepted";
  }
}

TEST_F(ConnectionOwnerCheckTest, TheLogNamesEachRefusedUserAndEachReasonOnce) {
  start();
  // Six refusals, three log lines: 65534, 1001 and the netlink reason. The 65534 at the end comes
  // after other refusals, so remembering just the latest one would log it a second time.
  owners = {user(65534), user(65534), user(1001), unknown("netlink refused"), unknown("netlink refused"), user(65534)};
  // Taken before the loop, because each lookup shortens the queue.
  const std::size_t connections = owners.size();
  DebugLog log;
  for (std::size_t i = 0; i < connections; ++i) {
    RawHttpClient client(port);
    ASSERT_EQ(statusOf(client), 403);
  }
  const QStringList refusals = DebugLog::lines().filter("Refused");
  ASSERT_EQ(refusals.size(), 3) << refusals.join('\n').toStdString();
  EXPECT_TRUE(refusals[0].contains("user 65534"));
  EXPECT_TRUE(refusals[1].contains("user 1001"));
  EXPECT_TRUE(refusals[2].contains("netlink refused"));
}

TEST_F(ConnectionOwnerCheckTest, AnotherUsersFloodTakesNoPlaceFromOurConnections) {
  HttpLimits limits;
  // Our two clients fill the table completely. If a refused connection took a place, an idle one
  // of ours would have to go, and its second request would fail.
  limits.maxConnections = 2;
  start(limits);
  RawHttpClient first(port);
  RawHttpClient second(port);
  ASSERT_EQ(statusOf(first), 200);
  ASSERT_EQ(statusOf(second), 200);
  for (int i = 0; i < 10; ++i) {
    owners = {user(65534)};
    RawHttpClient intruder(port);
    ASSERT_EQ(statusOf(intruder), 403);
  }
  // Both of ours stayed open between their requests.
  EXPECT_EQ(statusOf(first), 200);
  EXPECT_EQ(statusOf(second), 200);
}

TEST(ConnectionOwnerCheckKernelTest, ARealConnectionOfAnotherUserIsRefusedWhereTheTestsRunAsRoot) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make a socket of another user";
  int calls = 0;
  // No setOwnerCheck() here: the 403 below has to come from the server as it is constructed.
  LoopbackHttpServer server([&calls](const HttpRequest&) {
    ++calls;
    return readyFuture(HttpResponse::text(200, "ok"));
  });
  const quint16 port = server.listen(QHostAddress::LocalHost, 0);
  // The kernel gives a socket the file-system user of the thread that makes it.
  ::setfsuid(65534);
  RawHttpClient nobody(port);
  ::setfsuid(0);
  // Made after the switch back to root, so this socket belongs to the same user as the test
  // process.
  RawHttpClient ours(port);
  EXPECT_EQ(statusOf(nobody), 403);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(statusOf(ours), 200);
}

}  // namespace
