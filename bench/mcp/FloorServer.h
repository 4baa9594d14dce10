#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace vellora::bench {

// The floor of serving one answer over HTTP: plain non-blocking sockets on one thread of its own (epoll), which
// read each keep-alive request only far enough to find its end and answer it with the same bytes, head and body,
// straight from one buffer. Nothing of ours is in the way (no Qt, no parsing, no copy), so ours beside it in the
// same run shows what our layers cost on top of what the kernel must do anyway.
class FloorServer {
 public:
  // Listens on 127.0.0.1 (a free port) and answers every request with `response`, a whole HTTP response.
  explicit FloorServer(std::string response);
  ~FloorServer();
  FloorServer(const FloorServer&) = delete;
  FloorServer& operator=(const FloorServer&) = delete;

  [[nodiscard]] int port() const { return port_; }

 private:
  void serve();

  std::string response_;
  int listener_ = -1;
  int wake_ = -1;  // an eventfd that ends serve()
  int port_ = 0;
  std::thread thread_;
};

}  // namespace vellora::bench
