#include "core/network/LoopbackHttpServer.h"

#include <QTcpSocket>

namespace vellora {

LoopbackHttpServer::LoopbackHttpServer(HttpHandler handler, HttpLimits limits, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), limits_(limits) {
  connect(&tcp_, &QTcpServer::newConnection, this, &LoopbackHttpServer::acceptPending);
}

quint16 LoopbackHttpServer::listen(const QHostAddress& address, quint16 port) {
  const QString where = address.toString() + ":" + QString::number(port);
  if (!address.isLoopback()) {
    throw HttpListenError("Could not listen on " + where.toStdString() + ": not a loopback address");
  }
  if (!tcp_.listen(address, port)) {
    throw HttpListenError("Could not listen on " + where.toStdString() + ": " + tcp_.errorString().toStdString());
  }
  return tcp_.serverPort();
}

void LoopbackHttpServer::close() {
  tcp_.close();
  const auto connections = findChildren<HttpConnection*>(Qt::FindDirectChildrenOnly);
  for (HttpConnection* connection : connections) connection->abort();
}

void LoopbackHttpServer::makeRoom() {
  // The longest idle of the connections without a request, sooner one that sent nothing of its next request
  // than one in the middle of a head: a stalled request is worth less than a live keep-alive, but neither is
  // worth turning a new client away for.
  HttpConnection* victim = nullptr;
  const auto children = findChildren<HttpConnection*>(Qt::FindDirectChildrenOnly);
  for (HttpConnection* connection : children) {
    if (!connection->evictable()) continue;
    if (victim == nullptr || std::pair(connection->receiving(), connection->idleSinceMs()) <
                                 std::pair(victim->receiving(), victim->idleSinceMs())) {
      victim = connection;
    }
  }
  if (victim != nullptr) victim->abort();
}

void LoopbackHttpServer::acceptPending() {
  while (QTcpSocket* socket = tcp_.nextPendingConnection()) {
    if (connections_ >= limits_.maxConnections) makeRoom();
    if (connections_ >= limits_.maxConnections) {
      socket->write(HttpResponse::text(503, "Too many connections").serialize(false));
      socket->disconnectFromHost();
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      continue;
    }
    ++connections_;
    auto* connection = new HttpConnection(socket, limits_, &handler_, this);
    connect(connection, &HttpConnection::closed, this, [this] { --connections_; });
  }
}

}  // namespace vellora
