#pragma once

#include <QtGlobal>
#include <chrono>

namespace vellora {

// The bounds of one HTTP listener. Tests shorten the timeouts; the defaults suit a local agent.
struct HttpLimits {
  qsizetype maxHeaderBytes = 64 * 1024;       // request line and headers together; more is answered 431
  qsizetype maxBodyBytes = 4 * 1024 * 1024;   // decoded body; more is answered 413
  std::chrono::milliseconds requestTimeout{30'000};  // from a request's first byte to its last; then 408
  std::chrono::milliseconds idleTimeout{120'000};    // a kept-alive connection with no request is closed
  int maxConnections = 128;  // further connections are answered 503 and closed
};

}  // namespace vellora
