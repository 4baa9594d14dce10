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
  // the handler; only when every one has, it is answered 503 (Retry-After, Connection: close).
  int maxConnections = 128;
  // Connections on their way out (lingering after a last answer, refused ones included) at most; a newcomer
  // that would need a refusal beyond this is dropped unanswered.
  int maxLingering = 256;
  // An answer up to this size goes to the socket whole, shared rather than copied; of a longer one at most
  // this much is copied into the socket's own buffer ahead of what the kernel has taken, and the rest waits
  // in the handler's answer. (One copy of a 95 MB answer would also hold the event loop, and every other
  // session, for tens of milliseconds.)
  qsizetype maxBufferedWriteBytes = 1024 * 1024;
  // A reader that takes no byte of a waiting answer for this long is dropped, and the answer with it.
  std::chrono::milliseconds writeStallTimeout{15'000};
  // After its last answer a connection shuts its sending side and waits this long for the client to close,
  // reading and dropping what the client still sends: closing on unread input would reset the connection and
  // could destroy the answer before the client has read it.
  std::chrono::milliseconds lingerTimeout{2'000};
};

}  // namespace vellora
