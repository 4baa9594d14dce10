#pragma once

#include <QFuture>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/network/HttpLimits.h"
#include "core/network/HttpMessage.h"
#include "core/network/LoopbackHttpServer.h"
#include "features/mcp/protocol/McpProtocolServer.h"

namespace vellora {

// The MCP Streamable HTTP transport on one path of a loopback listener. Each POST carries one JSON-RPC
// message; a request is answered with application/json, a notification or response with 202. initialize
// opens a session (a fresh protocol server from the factory, a random id in "Mcp-Session-Id"); every later
// message must name a live session. There is no server-initiated stream: GET is answered 405.
class StreamableHttpEndpoint : public QObject {
  Q_OBJECT

 public:
  using ServerFactory = std::function<std::unique_ptr<McpProtocolServer>()>;

  // Live sessions beyond this evict the least recently used one (its client gets 404 and starts again).
  static constexpr std::size_t kMaxSessions = 256;

  StreamableHttpEndpoint(QString host, quint16 port, QString path, ServerFactory factory, HttpLimits limits = {},
                         QObject* parent = nullptr);

  // Starts listening; the future gives the bound port, or fails with HttpListenError.
  QFuture<int> start();
  // Stops listening, drops every connection and ends every session.
  void stop();

  [[nodiscard]] quint16 port() const { return http_.port(); }
  [[nodiscard]] std::size_t sessionCount() const { return sessions_.size(); }

  // Answers one HTTP request; public so tests can drive the transport without sockets.
  [[nodiscard]] QFuture<HttpResponse> handle(const HttpRequest& request);

 private:
  struct Session {
    std::unique_ptr<McpProtocolServer> server;
    quint64 lastUse = 0;
  };

  QFuture<HttpResponse> post(const HttpRequest& request);
  HttpResponse remove(const HttpRequest& request);
  // The live session a request names, or the refusal to send (400 without an id, 404 for an unknown one,
  // 400 for an unsupported protocol version header).
  std::variant<std::shared_ptr<Session>, HttpResponse> sessionFor(const HttpRequest& request);
  HttpResponse openSession(std::unique_ptr<McpProtocolServer> server, const QByteArray& response);
  std::string newSessionId() const;

  QString host_;
  quint16 requestedPort_;
  QByteArray path_;
  ServerFactory factory_;
  LoopbackHttpServer http_;
  std::unordered_map<std::string, std::shared_ptr<Session>> sessions_;
  quint64 useCounter_ = 0;
};

}  // namespace vellora
