#pragma once

#include <QFuture>
#include <QHostAddress>
#include <QObject>
#include <QPromise>
#include <QTcpServer>
#include <QTimer>
#include <chrono>
#include <memory>
#include <stdexcept>

#include "core/network/ConnectionOwnerCheck.h"
#include "core/network/HttpConnection.h"
#include "core/network/HttpLimits.h"

namespace vellora {

// The listener could not bind; the message says where and why.
class HttpListenError : public std::runtime_error {
 public:
  explicit HttpListenError(const std::string& message, bool addressInUse = false)
      : std::runtime_error(message), addressInUse_(addressInUse) {}
  // Another socket already listens on the address and port.
  [[nodiscard]] bool addressInUse() const { return addressInUse_; }

 private:
  bool addressInUse_;
};

// A small HTTP/1.1 server that listens on a loopback address only and serves on the event loop of the thread
// it lives on (it may be moved to another thread before listen()). Everything it does, its stops included,
// happens on that thread; call it from there only. It serves only the connections of the user it runs as
// (ConnectionOwnerCheck); any other is answered 403 at its accept, takes no place from a connection of ours
// and never reaches the handler.
//
// A stop for the application's quit runs in this order:
//   1. stopGracefully(): the listener closes at once, and no request reaches the handler any more;
//   2. the event loop keeps running while the handler's answers in flight finish (the database keeps
//      delivering them) and are written, until the returned future finishes;
//   3. only then the handler's services (the database) close.
class LoopbackHttpServer : public QObject {
  Q_OBJECT

 public:
  explicit LoopbackHttpServer(HttpHandler handler, HttpLimits limits = {}, QObject* parent = nullptr);
  ~LoopbackHttpServer() override;

  // Binds `address` (a loopback address; others are refused) on `port` (0 picks a free port) and returns the
  // bound port. The listen queue is as long as the system allows, so a burst of connections waits there
  // instead of retrying after a second. Throws HttpListenError.
  quint16 listen(const QHostAddress& address, quint16 port);
  // Stops listening and lets the connections finish: kept-alive ones between requests close at once, a
  // request with the handler is answered with Connection: close, and a new connection or one whose request has
  // partly arrived is answered 503 (see HttpConnection::closeWhenAnswered). The future finishes (on
  // this thread) once every connection is closed. After `budget` the rest are dropped, but for those whose
  // request is still with the handler: that request may be changing data, so its client hears how it went,
  // for as long as `answersLimit` (counted from the call; no shorter than `budget`). A second call gives the
  // same future.
  QFuture<void> stopGracefully(std::chrono::milliseconds budget,
                               std::chrono::milliseconds answersLimit = std::chrono::milliseconds(0));
  // Stops listening and drops every connection, answered or not; requests already with the handler finish
  // unheard.
  void close();
  // Replaces the check of each new connection's owner; none serves every local user (for measurements).
  void setOwnerCheck(std::unique_ptr<ConnectionOwnerCheck> check) { ownerCheck_ = std::move(check); }
  [[nodiscard]] quint16 port() const { return tcp_.serverPort(); }
  // Connections that may still bring requests (not those finishing a last answer).
  [[nodiscard]] int connectionCount() const { return serving_; }

 private:
  void acceptPending();
  // Makes one place in a full table: closes the longest idle kept-alive connection, or else answers 503 to
  // the one that has waited longest for a request of its own. Connections with a request in hand stay.
  void makeRoom();
  // Starts counting `connection` as serving and follows it until it closes.
  void track(HttpConnection* connection, bool serving);
  void finishStop();

  HttpHandler handler_;
  HttpLimits limits_;
  std::unique_ptr<ConnectionOwnerCheck> ownerCheck_ = std::make_unique<ConnectionOwnerCheck>();
  QTcpServer tcp_{this};         // members with this as parent, so that they move threads with it
  int serving_ = 0;              // connections that take requests
  int finishing_ = 0;            // connections finishing a last answer, refused ones included
  qsizetype releasedBytes_ = 0;  // of answers let go since the heap was last trimmed
  QTimer trimDelay_{this};
  std::unique_ptr<QPromise<void>> stopped_;
  QFuture<void> stoppedFuture_;
  QTimer stopBudget_{this};
  std::chrono::milliseconds answersAfterBudget_{0};  // left for the answers once the budget has run out
  bool budgetSpent_ = false;
};

}  // namespace vellora
