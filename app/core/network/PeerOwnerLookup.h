#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace vellora {

// Who holds the other end of a loopback TCP connection.
struct PeerOwner {
  std::optional<quint32> uid;  // the user the peer's socket belongs to; none when it could not be found
  quint64 inode = 0;           // the peer's socket, as fstat() on its descriptor would give it
  QString failure;             // why the owner was not found, for the log
};

// Finds the owner of the other end of an accepted connection. An interface, so that tests can play another
// user of the machine, which a test process cannot become.
class PeerOwnerLookup {
 public:
  virtual ~PeerOwnerLookup() = default;
  // `descriptor` is our side of an accepted loopback connection.
  [[nodiscard]] virtual PeerOwner ownerOf(qintptr descriptor) = 0;
};

// Asks the Linux kernel for the TCP socket whose local end is the connection's peer and whose remote end is
// ours (both ends are matched, so no other socket can answer for it): by socket diagnostics over netlink
// (NETLINK_SOCK_DIAG, inet_diag), or from /proc/net/tcp and /proc/net/tcp6 where netlink gives no answer
// (a sandbox may refuse it). A peer whose process has already closed its socket has no owner any more (the
// kernel reports such sockets as root's), so it is not found. Other systems find nothing. Use it from one
// thread.
class KernelPeerOwnerLookup final : public PeerOwnerLookup {
 public:
  KernelPeerOwnerLookup() = default;
  ~KernelPeerOwnerLookup() override;
  KernelPeerOwnerLookup(const KernelPeerOwnerLookup&) = delete;
  KernelPeerOwnerLookup& operator=(const KernelPeerOwnerLookup&) = delete;

  // By netlink, and by /proc where netlink fails.
  [[nodiscard]] PeerOwner ownerOf(qintptr descriptor) override;
  // Each way alone, for tests and measurements.
  [[nodiscard]] PeerOwner viaNetlink(qintptr descriptor);
  [[nodiscard]] static PeerOwner viaProcNet(qintptr descriptor);

 private:
  // The answer, or none (with `failure` set) when netlink could not be asked.
  std::optional<PeerOwner> askNetlink(qintptr descriptor, QString& failure);

  int netlink_ = -1;  // kept between lookups: each then costs one round trip to the kernel, not a new socket
  quint32 sequence_ = 0;
};

}  // namespace vellora
