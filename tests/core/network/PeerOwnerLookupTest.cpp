/*
 * Looks up which user owns the client end of real loopback connections, given the descriptor of
 * the server's end. Each test builds a connection over IPv4 and, where the machine has it, IPv6,
 * then asks the kernel by three routes: the combined lookup, netlink alone and /proc alone. The
 * routes share one lookup object within a test, so later questions also cover its reuse. An owner
 * must match the client's socket, and a client that has closed must yield a reason instead of a
 * user.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>
#include <optional>

#include "core/network/PeerOwnerLookup.h"

using namespace vellora;

namespace {

// A real loopback connection: a plain client socket of this process and the server's side of it. The client's
// socket belongs to `clientUid` when given (the kernel gives a socket the file-system user of its maker, which
// only root may change).
class LoopbackConnection {
 public:
  // Gives up silently at the first step that fails, which leaves accepted_ null; callers must test
  // ready() before they use the rest.
  explicit LoopbackConnection(const QHostAddress& address, std::optional<uid_t> clientUid = std::nullopt) {
    if (!server_.listen(address, 0)) return;
    const bool v6 = address.protocol() == QAbstractSocket::IPv6Protocol;
    // Only the creation of the client's socket runs under the other user. The listener above
    // already exists and keeps the test's own user, so the two ends have different owners.
    if (clientUid) ::setfsuid(*clientUid);
    client_ = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (clientUid) ::setfsuid(::geteuid());
    // Large enough for either family; connect() is given the length of the one filled in.
    sockaddr_storage target{};
    socklen_t length = 0;
    if (v6) {
      auto& in6 = reinterpret_cast<sockaddr_in6&>(target);
      in6.sin6_family = AF_INET6;
      in6.sin6_port = htons(server_.serverPort());
      in6.sin6_addr = in6addr_loopback;
      length = sizeof in6;
    } else {
      auto& in4 = reinterpret_cast<sockaddr_in&>(target);
      in4.sin_family = AF_INET;
      in4.sin_port = htons(server_.serverPort());
      in4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      length = sizeof in4;
    }
    // This blocking connect returns although nothing has been accepted yet, because the kernel
    // completes the handshake from the listen queue. That is why one thread can play both ends.
    if (::connect(client_, reinterpret_cast<sockaddr*>(&target), length) != 0) return;
    if (server_.waitForNewConnection(5000)) accepted_.reset(server_.nextPendingConnection());
  }
  ~LoopbackConnection() { closeClient(); }
  LoopbackConnection(const LoopbackConnection&) = delete;
  LoopbackConnection& operator=(const LoopbackConnection&) = delete;

  [[nodiscard]] bool ready() const { return accepted_ != nullptr; }
  // Needs ready(). The descriptor still belongs to accepted_ and is valid as long as this object
  // lives.
  [[nodiscard]] qintptr serverSide() const { return accepted_->socketDescriptor(); }
  // Gives 0 when fstat() fails, as it does after closeClient(), when the descriptor is -1.
  [[nodiscard]] quint64 clientInode() const {
    struct stat status {};
    return ::fstat(client_, &status) == 0 ? static_cast<quint64>(status.st_ino) : 0;
  }
  void closeClient() {
    // Leaves -1 behind, so the destructor does not close the number again after a test has closed
    // it; by then it could belong to another file.
    if (client_ >= 0) ::close(std::exchange(client_, -1));
  }

 private:
  QTcpServer server_;
  int client_ = -1;
  // Declared after server_ and so destroyed before it. The socket is a child of the server, which
  // would otherwise delete it first and leave this pointer to delete it again.
  std::unique_ptr<QTcpSocket> accepted_;
};

struct Way {
  const char* name;
  std::function<PeerOwner(KernelPeerOwnerLookup&, qintptr)> ask;
};

// The single routes are asked separately because the combined one could still answer when one of
// them is broken. The /proc route is static and ignores the lookup object.
const Way kWays[] = {
    {"netlink, then /proc", [](KernelPeerOwnerLookup& lookup, qintptr fd) { return lookup.ownerOf(fd); }},
    {"netlink alone", [](KernelPeerOwnerLookup& lookup, qintptr fd) { return lookup.viaNetlink(fd); }},
    {"/proc alone", [](KernelPeerOwnerLookup&, qintptr fd) { return KernelPeerOwnerLookup::viaProcNet(fd); }},
};

const QHostAddress kAddresses[] = {QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::LocalHostIPv6)};

TEST(PeerOwnerLookupTest, FindsTheUserOfTheClientsOwnSocketOverIPv4AndIPv6) {
  KernelPeerOwnerLookup lookup;
  for (const QHostAddress& address : kAddresses) {
    LoopbackConnection connection(address);
    // Only IPv6 may be skipped; an IPv4 connection that can't be made fails the test below.
    if (!connection.ready() && address.protocol() == QAbstractSocket::IPv6Protocol) continue;  // no IPv6 here
    ASSERT_TRUE(connection.ready()) << address.toString().toStdString();
    for (const Way& way : kWays) {
      SCOPED_TRACE(address.toString().toStdString() + ", " + way.name);
      // Twice: the second lookup reuses what the first one opened.
      for (int round = 0; round < 2; ++round) {
        const PeerOwner owner = way.ask(lookup, connection.serverSide());
        ASSERT_TRUE(owner.uid.has_value()) << owner.failure.toStdString();
        EXPECT_EQ(*owner.uid, ::geteuid());
        // The client's socket, not the server's own side of the connection.
        EXPECT_EQ(owner.inode, connection.clientInode());
      }
    }
  }
}

TEST(PeerOwnerLookupTest, FindsAnotherUsersSocketWhereTheTestsRunAsRoot) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make a socket of another user";
  constexpr uid_t kNobody = 65534;
  KernelPeerOwnerLookup lookup;
  for (const QHostAddress& address : kAddresses) {
    LoopbackConnection connection(address, kNobody);
    if (!connection.ready() && address.protocol() == QAbstractSocket::IPv6Protocol) continue;
    ASSERT_TRUE(connection.ready());
    for (const Way& way : kWays) {
      SCOPED_TRACE(address.toString().toStdString() + ", " + way.name);
      const PeerOwner owner = way.ask(lookup, connection.serverSide());
      ASSERT_TRUE(owner.uid.has_value()) << owner.failure.toStdString();
      // The server's end belongs to root here, so a lookup that picked the wrong end would give 0
      // instead of 65534.
      EXPECT_EQ(*owner.uid, kNobody);
    }
  }
}

TEST(PeerOwnerLookupTest, APeerThatClosedItsSocketHasNoOwner) {
  // The kernel keeps the closed end for a while and reports it as root's: that must not pass for an owner.
  KernelPeerOwnerLookup lookup;
  for (const QHostAddress& address : kAddresses) {
    LoopbackConnection connection(address);
    if (!connection.ready() && address.protocol() == QAbstractSocket::IPv6Protocol) continue;
    ASSERT_TRUE(connection.ready());
    // Closes just the client's end. The server's descriptor stays open, so the lookup still has a
    // connection to ask about.
    connection.closeClient();
    for (const Way& way : kWays) {
      SCOPED_TRACE(address.toString().toStdString() + ", " + way.name);
      const PeerOwner owner = way.ask(lookup, connection.serverSide());
      // The streamed value is evaluated only when the expectation fails, which is when there is a
      // uid to read.
      EXPECT_FALSE(owner.uid.has_value()) << *owner.uid;
      EXPECT_FALSE(owner.failure.isEmpty());
    }
  }
}

}  // namespace
