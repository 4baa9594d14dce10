#pragma once

#include <QtGlobal>
#include <chrono>

namespace vellora {

// The bounds of one HTTP listener. Tests shorten the timeouts; the defaults suit a local agent.
struct HttpLimits {
  qsizetype maxHeaderBytes = 64 * 1024;      // request line and headers together; more is answered 431
  qsizetype maxBodyBytes = 4 * 1024 * 1024;  // decoded body; more is answered 413
  // A new connection must send a complete request head this soon after it was accepted, and a kept-alive one
  // within this time of a request's first byte; otherwise it is closed (408 when it sent part of one). Holding
  // a connection costs a client its request, so idle or dribbling sockets cannot fill the table.
  std::chrono::milliseconds headTimeout{5'000};
  std::chrono::milliseconds requestTimeout{30'000};  // from the end of a request's head to its last byte; then 408
  std::chrono::milliseconds idleTimeout{120'000};    // a kept-alive connection with no request is closed
  // With this many open, a new connection takes the place of the longest idle one that has no request with
  // the handler; only when every one has, it is answered 503 and closed.
  int maxConnections = 128;
};

}  // namespace vellora
