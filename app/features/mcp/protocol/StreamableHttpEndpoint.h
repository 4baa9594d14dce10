#pragma once

#include <QFuture>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>

#include "core/network/HttpLimits.h"
#include "core/network/HttpMessage.h"
#include "core/network/LoopbackHttpServer.h"
#include "features/mcp/protocol/McpProtocolServer.h"

namespace vellora {

// The MCP Streamable HTTP transport on one path of a loopback listener. Each POST carries one JSON-RPC
// message; a request is answered with application/json, a notification or response with 202. initialize
// opens a session (a fresh protocol server from the factory, a random id in "Mcp-Session-Id"); every later
// message must name a live session. There is no server-initiated stream: GET is answered 405.
// It serves on the event loop of the thread it lives on (made there, or moved there before start()); call it
// from that thread only.
class StreamableHttpEndpoint : public QObject {
  Q_OBJECT

 public:
  using ServerFactory = std::function<std::unique_ptr<McpProtocolServer>()>;
  // Monotonic time in milliseconds; tests pass their own.
  using Clock = std::function<qint64()>;

  // At most this many sessions at once. When the table is full, a new one takes the place of the oldest
  // session that has sent nothing since its handshake (initialize and its initialized notification): a
  // client gone without DELETE, or one of a flood of initialize calls. Failing that, of the session unused
  // longest, if it has been unused for the session idle age. Only while every session has been used within
  // that age is initialize answered 503, with a Retry-After of the seconds until the first of them may make
  // way. So a flood never locks out a new agent, and never ends the session of an agent at work.
  static constexpr std::size_t kMaxSessions = 256;
  static constexpr std::chrono::milliseconds kSessionIdleAge = std::chrono::minutes(1);

  StreamableHttpEndpoint(QString host, quint16 port, QString path, ServerFactory factory, HttpLimits limits = {},
                         QObject* parent = nullptr);

  // Starts listening; the future gives the bound port, or fails with HttpListenError.
  QFuture<int> start();
  // Stops listening, drops every connection and ends every session.
  void stop();
  // The stop for the application's quit (see LoopbackHttpServer for the order it must follow): stops
  // listening, ends every session, answers the requests already with a protocol server and refuses the rest
  // with 503. The future finishes, on this thread, when every connection is closed, or when `budget` has
  // passed for those not waiting for an answer and `answersLimit` for those that are.
  QFuture<void> stopGracefully(std::chrono::milliseconds budget = std::chrono::seconds(2),
                               std::chrono::milliseconds answersLimit = std::chrono::milliseconds(0));

  // The time source of session ages; a monotonic clock by default.
  void setClock(Clock clock) { clock_ = std::move(clock); }
  // Called on this thread at the start of every request (for an idle timer).
  void setActivityObserver(std::function<void()> observer) { activity_ = std::move(observer); }
  // Replaces the check that a connection is this user's own (see LoopbackHttpServer); none serves every user.
  void setOwnerCheck(std::unique_ptr<ConnectionOwnerCheck> check) { http_.setOwnerCheck(std::move(check)); }
  // How long a session must go unused before a newcomer may take its place; kSessionIdleAge by default.
  void setSessionIdleAge(std::chrono::milliseconds age) { sessionIdleAge_ = age; }

  [[nodiscard]] quint16 port() const { return http_.port(); }
  [[nodiscard]] std::size_t sessionCount() const { return sessions_.size(); }

  // Answers one HTTP request; public so tests can drive the transport without sockets.
  [[nodiscard]] QFuture<HttpResponse> handle(const HttpRequest& request);

 private:
  struct Session {
    std::unique_ptr<McpProtocolServer> server;
    qint64 lastUseMs = 0;
    quint64 opening = 0;  // the order sessions were opened in: the oldest among those of the same time
    bool used = false;    // it sent something beyond its handshake
  };

  QFuture<HttpResponse> post(const HttpRequest& request);
  HttpResponse remove(const HttpRequest& request);
  // The live session a request names, or the refusal to send (400 without an id, 404 for an unknown one,
  // 400 for an unsupported protocol version header).
  std::variant<std::shared_ptr<Session>, HttpResponse> sessionFor(const HttpRequest& request);
  // Makes room for a new session (see kMaxSessions); otherwise the 503 to answer.
  std::optional<HttpResponse> refusalForNewSession();
  HttpResponse openSession(std::unique_ptr<McpProtocolServer> server, const QByteArray& response);
  std::string newSessionId() const;

  QString host_;
  quint16 requestedPort_;
  QByteArray path_;
  ServerFactory factory_;
  LoopbackHttpServer http_;
  std::unordered_map<std::string, std::shared_ptr<Session>> sessions_;
  quint64 openings_ = 0;
  Clock clock_;
  std::function<void()> activity_;
  std::chrono::milliseconds sessionIdleAge_ = kSessionIdleAge;
};

}  // namespace vellora
