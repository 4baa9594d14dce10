/*
 * Answers each HTTP request on a loopback port with the same stored bytes. The constructor opens
 * the listening socket and starts the thread; serve() then holds the connections and their epoll
 * set until the destructor signals the eventfd and joins. Received bytes collect per connection,
 * requestLength() finds whole requests at the front, and a count of owed answers drives flush().
 * The connections are local to serve(), so they need no lock.
 */
#include "FloorServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <unordered_map>

namespace vellora::bench {

namespace {

struct Connection {
  int fd;
  std::string input;
  std::size_t unanswered = 0;  // complete requests read and not yet answered
  std::size_t offset = 0;      // of the answer being sent
  bool waitsForRoom = false;   // registered for EPOLLOUT
};

// The length of the complete request at the start of `input`, or 0 while it is incomplete.
std::size_t requestLength(const std::string& input) {
  const std::size_t headEnd = input.find("\r\n\r\n");
  if (headEnd == std::string::npos) return 0;
  std::size_t body = 0;
  const std::size_t field = input.find("Content-Length: ");
  // A field found past headEnd lies in the body and is ignored; without the field the body counts
  // as empty. With headEnd at 33 and "Content-Length: 5", the request is 33 + 4 + 5 = 42 bytes
  // long.
  if (field != std::string::npos && field < headEnd) body = std::strtoul(input.c_str() + field + 16, nullptr, 10);
  return input.size() >= headEnd + 4 + body ? headEnd + 4 + body : 0;
}

}  // namespace

FloorServer::FloorServer(std::string response) : response_(std::move(response)) {
  // Non-blocking, so that the accept loop in serve() ends once no connection is pending instead of
  // stalling the thread.
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  const int on = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The zeroed address asks for port 0, so the kernel picks a free one and getsockname() reads it
  // back.
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 128) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(listener_);
    throw std::runtime_error("the floor server could not listen");
  }
  port_ = ntohs(address.sin_port);
  wake_ = ::eventfd(0, EFD_NONBLOCK);
  // Started last, because serve() uses listener_ and wake_ as soon as it runs.
  thread_ = std::thread([this] { serve(); });
}

FloorServer::~FloorServer() {
  const std::uint64_t one = 1;
  if (::write(wake_, &one, sizeof one) < 0) std::abort();  // the thread would never end
  thread_.join();
  ::close(wake_);
  ::close(listener_);
}

void FloorServer::serve() {
  const int poll = ::epoll_create1(0);
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = listener_;
  ::epoll_ctl(poll, EPOLL_CTL_ADD, listener_, &event);
  event.data.fd = wake_;
  ::epoll_ctl(poll, EPOLL_CTL_ADD, wake_, &event);
  std::unordered_map<int, std::unique_ptr<Connection>> connections;
  const auto close = [&](int fd) {
    ::epoll_ctl(poll, EPOLL_CTL_DEL, fd, nullptr);
    ::close(fd);
    connections.erase(fd);
  };
  // Sends what the socket takes; waits for room (EPOLLOUT) only while an answer is unfinished.
  const auto flush = [&](Connection& c) {
    while (c.unanswered > 0) {
      // MSG_NOSIGNAL turns a peer that has gone into an error return; a SIGPIPE would end the
      // process.
      const ssize_t n = ::send(c.fd, response_.data() + c.offset, response_.size() - c.offset, MSG_NOSIGNAL);
      if (n < 0) break;
      // A partial send keeps its place here, so the next call resumes in the middle of the answer.
      c.offset += static_cast<std::size_t>(n);
      if (c.offset == response_.size()) {
        c.offset = 0;
        --c.unanswered;
      }
    }
    // Skips the system call while the registration already matches what is owed.
    if (c.waitsForRoom == (c.unanswered > 0)) return;
    c.waitsForRoom = c.unanswered > 0;
    epoll_event wanted{};
    wanted.events = EPOLLIN | (c.waitsForRoom ? EPOLLOUT : 0u);
    wanted.data.fd = c.fd;
    ::epoll_ctl(poll, EPOLL_CTL_MOD, c.fd, &wanted);
  };
  epoll_event ready[64];
  for (bool running = true; running;) {
    const int count = ::epoll_wait(poll, ready, 64, -1);
    for (int i = 0; i < count; ++i) {
      const int fd = ready[i].data.fd;
      if (fd == wake_) {
        // The rest of this batch is still handled before the loop ends.
        running = false;
      } else if (fd == listener_) {
        for (int accepted; (accepted = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK)) >= 0;) {
          const int on = 1;
          ::setsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
          connections[accepted] = std::make_unique<Connection>(Connection{accepted, {}, 0, 0, false});
          epoll_event added{};
          added.events = EPOLLIN;
          added.data.fd = accepted;
          ::epoll_ctl(poll, EPOLL_CTL_ADD, accepted, &added);
        }
      } else {
        Connection& c = *connections.at(fd);
        if (ready[i].events & EPOLLIN) {
          char chunk[16384];
          const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
          // 0 means the peer has closed. The connection is destroyed here, so flush() must not be
          // reached with it.
          if (n <= 0) {
            close(fd);
            continue;
          }
          c.input.append(chunk, static_cast<std::size_t>(n));
          // One read may carry several requests, each adding an owed answer; an incomplete tail
          // stays in input for the next read.
          for (std::size_t length; (length = requestLength(c.input)) > 0; ++c.unanswered) c.input.erase(0, length);
        }
        flush(c);
      }
    }
  }
  while (!connections.empty()) close(connections.begin()->first);
  ::close(poll);
}

}  // namespace vellora::bench
