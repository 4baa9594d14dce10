#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <stdexcept>

#include "core/network/HttpConnection.h"
#include "core/network/HttpLimits.h"

namespace vellora {

// The listener could not bind; the message says where and why.
class HttpListenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A small HTTP/1.1 server on the calling thread's event loop that listens on a loopback address only.
class LoopbackHttpServer : public QObject {
  Q_OBJECT

 public:
  explicit LoopbackHttpServer(HttpHandler handler, HttpLimits limits = {}, QObject* parent = nullptr);

  // Binds `address` (a loopback address; others are refused) on `port` (0 picks a free port) and returns the
  // bound port. Throws HttpListenError.
  quint16 listen(const QHostAddress& address, quint16 port);
  // Stops listening and drops every connection, answered or not; requests already with the handler finish
  // unheard. For the application's quit.
  void close();
  [[nodiscard]] quint16 port() const { return tcp_.serverPort(); }
  [[nodiscard]] int connectionCount() const { return connections_; }

 private:
  void acceptPending();
  // Closes one connection that has no request with the handler, to take a new one in its place.
  void makeRoom();

  HttpHandler handler_;
  HttpLimits limits_;
  QTcpServer tcp_;
  int connections_ = 0;
};

}  // namespace vellora
