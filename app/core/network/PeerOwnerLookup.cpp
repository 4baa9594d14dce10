#include "core/network/PeerOwnerLookup.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#if defined(Q_OS_LINUX)
#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#endif

namespace vellora {

#if defined(Q_OS_LINUX)

namespace {

// One end of a TCP connection: the address in network byte order (4 bytes used for IPv4) and the port.
struct End {
  int family = AF_UNSPEC;
  std::array<unsigned char, 16> address{};
  quint16 networkPort = 0;
};

struct Ends {
  End ours;
  End peer;
};

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

End endOf(const sockaddr_storage& address) {
  End end;
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    end.family = AF_INET;
    std::memcpy(end.address.data(), &v4.sin_addr, 4);
    end.networkPort = v4.sin_port;
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    end.networkPort = v6.sin6_port;
    if (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr)) {
      // An IPv4 client of a dual-stack listener: its own socket is an IPv4 one.
      end.family = AF_INET;
      std::memcpy(end.address.data(), v6.sin6_addr.s6_addr + 12, 4);
    } else {
      end.family = AF_INET6;
      std::memcpy(end.address.data(), v6.sin6_addr.s6_addr, 16);
    }
  }
  return end;
}

std::optional<Ends> endsOf(qintptr descriptor, QString& failure) {
  const int fd = static_cast<int>(descriptor);
  sockaddr_storage ours{};
  sockaddr_storage peer{};
  socklen_t oursLength = sizeof ours;
  socklen_t peerLength = sizeof peer;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&ours), &oursLength) != 0 ||
      ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) {
    failure = QStringLiteral("the connection's ends are unknown: ") + systemError(errno);
    return std::nullopt;
  }
  Ends ends{endOf(ours), endOf(peer)};
  if (ends.ours.family == AF_UNSPEC || ends.ours.family != ends.peer.family) {
    failure = QStringLiteral("the connection is not a TCP connection over IP");
    return std::nullopt;
  }
  return ends;
}

// What the kernel said of the peer's socket. One whose process has closed it has no inode; its uid is then
// the kernel's placeholder 0 and must not be taken for root.
PeerOwner ownerFrom(quint32 uid, quint64 inode) {
  if (inode == 0) return {std::nullopt, 0, QStringLiteral("the other end has already closed its socket")};
  return {uid, inode, {}};
}

PeerOwner notFound() { return {std::nullopt, 0, QStringLiteral("the kernel knows no socket at the other end")}; }

// An end as /proc/net/tcp and tcp6 print it: the address as 32-bit words in host byte order, then the port,
// in upper-case hexadecimal ("0100007F:1F90" for 127.0.0.1:8080).
QByteArray procNetEnd(const End& end) {
  QByteArray text;
  const int words = end.family == AF_INET6 ? 4 : 1;
  for (int i = 0; i < words; ++i) {
    quint32 word = 0;
    std::memcpy(&word, end.address.data() + 4 * i, 4);
    text += QByteArray::number(word, 16).rightJustified(8, '0');
  }
  text += ':' + QByteArray::number(ntohs(end.networkPort), 16).rightJustified(4, '0');
  return text.toUpper();
}

}  // namespace

KernelPeerOwnerLookup::~KernelPeerOwnerLookup() {
  if (netlink_ >= 0) ::close(netlink_);
}

PeerOwner KernelPeerOwnerLookup::ownerOf(qintptr descriptor) {
  QString netlinkFailure;
  if (auto owner = askNetlink(descriptor, netlinkFailure)) return *owner;
  PeerOwner owner = viaProcNet(descriptor);
  if (!owner.uid) owner.failure = netlinkFailure + QStringLiteral("; ") + owner.failure;
  return owner;
}

PeerOwner KernelPeerOwnerLookup::viaNetlink(qintptr descriptor) {
  QString failure;
  if (auto owner = askNetlink(descriptor, failure)) return *owner;
  return {std::nullopt, 0, failure};
}

std::optional<PeerOwner> KernelPeerOwnerLookup::askNetlink(qintptr descriptor, QString& failure) {
  const auto ends = endsOf(descriptor, failure);
  if (!ends) return PeerOwner{std::nullopt, 0, failure};
  if (netlink_ < 0) {
    netlink_ = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (netlink_ < 0) {
      failure = QStringLiteral("socket diagnostics over netlink are not available: ") + systemError(errno);
      return std::nullopt;
    }
  }
  const auto giveUp = [this, &failure](const QString& why) -> std::optional<PeerOwner> {
    failure = QStringLiteral("socket diagnostics over netlink failed: ") + why;
    ::close(netlink_);  // a later lookup starts on a clean socket
    netlink_ = -1;
    return std::nullopt;
  };

  // An exact lookup (no dump flag): the peer's socket is the one whose source is the peer's end and whose
  // destination is ours.
  struct {
    nlmsghdr header;
    inet_diag_req_v2 body;
  } request{};
  request.header.nlmsg_len = sizeof request;
  request.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  request.header.nlmsg_flags = NLM_F_REQUEST;
  request.header.nlmsg_seq = ++sequence_;
  request.body.sdiag_family = static_cast<quint8>(ends->peer.family);
  request.body.sdiag_protocol = IPPROTO_TCP;
  request.body.idiag_states = ~0U;
  request.body.id.idiag_sport = ends->peer.networkPort;
  request.body.id.idiag_dport = ends->ours.networkPort;
  std::memcpy(request.body.id.idiag_src, ends->peer.address.data(), sizeof request.body.id.idiag_src);
  std::memcpy(request.body.id.idiag_dst, ends->ours.address.data(), sizeof request.body.id.idiag_dst);
  request.body.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
  request.body.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  if (::sendto(netlink_, &request, sizeof request, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) < 0) {
    return giveUp(systemError(errno));
  }

  // The kernel answers while it handles the request, so the answer is queued by now: never wait for it.
  alignas(nlmsghdr) char buffer[8192];
  for (;;) {
    const ssize_t received = ::recv(netlink_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (received < 0 && errno == EINTR) continue;
    if (received <= 0) return giveUp(received < 0 ? systemError(errno) : QStringLiteral("no answer"));
    int remaining = static_cast<int>(received);
    for (auto* message = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(message, remaining);
         message = NLMSG_NEXT(message, remaining)) {
      if (message->nlmsg_seq != request.header.nlmsg_seq) continue;  // left over from a lookup given up
      if (message->nlmsg_type == NLMSG_ERROR) {
        const auto* error = static_cast<const nlmsgerr*>(NLMSG_DATA(message));
        if (error->error == -ENOENT) return notFound();
        return giveUp(systemError(-error->error));
      }
      if (message->nlmsg_type == SOCK_DIAG_BY_FAMILY && message->nlmsg_len >= NLMSG_LENGTH(sizeof(inet_diag_msg))) {
        const auto* found = static_cast<const inet_diag_msg*>(NLMSG_DATA(message));
        return ownerFrom(found->idiag_uid, found->idiag_inode);
      }
    }
  }
}

PeerOwner KernelPeerOwnerLookup::viaProcNet(qintptr descriptor) {
  QString failure;
  const auto ends = endsOf(descriptor, failure);
  if (!ends) return {std::nullopt, 0, failure};
  QFile table(ends->peer.family == AF_INET6 ? QStringLiteral("/proc/net/tcp6") : QStringLiteral("/proc/net/tcp"));
  if (!table.open(QIODevice::ReadOnly)) {
    return {std::nullopt, 0,
            QStringLiteral("cannot read ") + table.fileName() + QStringLiteral(": ") + table.errorString()};
  }
  // "sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode ...": the two
  // ends side by side are found in the whole text, and only their line is split.
  const QByteArray text = table.readAll();
  const QByteArray sideBySide = ' ' + procNetEnd(ends->peer) + ' ' + procNetEnd(ends->ours) + ' ';
  const qsizetype at = text.indexOf(sideBySide);
  if (at < 0) return notFound();
  const qsizetype lineStart = text.lastIndexOf('\n', at) + 1;
  const qsizetype lineEnd = text.indexOf('\n', at);
  const QList<QByteArray> fields = text.mid(lineStart, lineEnd < 0 ? -1 : lineEnd - lineStart).simplified().split(' ');
  bool uidOk = false;
  bool inodeOk = false;
  const quint32 uid = fields.value(7).toUInt(&uidOk);
  const quint64 inode = fields.value(9).toULongLong(&inodeOk);
  if (!uidOk || !inodeOk) return {std::nullopt, 0, table.fileName() + QStringLiteral(" has an unreadable line")};
  return ownerFrom(uid, inode);
}

#else

namespace {
PeerOwner unsupported() { return {std::nullopt, 0, QStringLiteral("this system does not tell who owns a connection")}; }
}  // namespace

KernelPeerOwnerLookup::~KernelPeerOwnerLookup() = default;
PeerOwner KernelPeerOwnerLookup::ownerOf(qintptr) { return unsupported(); }
PeerOwner KernelPeerOwnerLookup::viaNetlink(qintptr) { return unsupported(); }
PeerOwner KernelPeerOwnerLookup::viaProcNet(qintptr) { return unsupported(); }
std::optional<PeerOwner> KernelPeerOwnerLookup::askNetlink(qintptr, QString&) { return unsupported(); }

#endif

}  // namespace vellora
