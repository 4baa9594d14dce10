#pragma once

#include <QFuture>
#include <QObject>
#include <QTimer>
#include <functional>

#include "core/network/HttpLimits.h"
#include "core/network/HttpMessage.h"
#include "core/network/HttpRequestParser.h"

class QTcpSocket;

namespace vellora {

// Answers one request; the future may finish later (for example after a database read).
using HttpHandler = std::function<QFuture<HttpResponse>(const HttpRequest&)>;

// One accepted TCP connection: reads requests one at a time, hands each to the handler, writes the answers
// in order and keeps the connection open between requests unless either side asks to close. A request that
// breaks a limit is answered with its error status and the connection is closed; so is a request whose head
// takes longer than the head timeout, or whole longer than the request timeout, to arrive. A new connection
// has the head timeout to send its first request; a kept-alive one is closed after the idle timeout.
class HttpConnection : public QObject {
  Q_OBJECT

 public:
  // Takes ownership of `socket`. `handler` must outlive the connection.
  HttpConnection(QTcpSocket* socket, const HttpLimits& limits, const HttpHandler* handler, QObject* parent);

  // Drops the connection at once, without an answer; closed() follows.
  void abort();

  // Whether the server may close it to make room: no request is with the handler.
  [[nodiscard]] bool evictable() const { return !busy_ && !closing_; }
  // Whether part of a request has arrived (a slow or stalled client), as opposed to none.
  [[nodiscard]] bool receiving() const { return parser_.hasPartialRequest(); }
  // When the connection last finished something: its accept, or its last answer.
  [[nodiscard]] qint64 idleSinceMs() const { return idleSince_; }

 signals:
  // The socket is gone; the connection deletes itself right after.
  void closed();

 private:
  enum class TimerMode { None, Idle, Head, Request, Writing, Closing };
  enum class AfterBody { Nothing, NextRequest, Close };

  void onReadyRead();
  void processBuffered();
  void handle(HttpRequest request);
  // Writes the answer; then, once the socket has taken all of it, reads the next request (keepAlive) or closes.
  void respond(const HttpResponse& response, bool keepAlive, bool headRequest);
  // Hands the socket the next slices of a long body, as it drains.
  void feedBody();
  void closeAfterWrite();
  void armTimer();
  void onTimeout();

  QTcpSocket* socket_;
  HttpLimits limits_;
  const HttpHandler* handler_;
  HttpRequestParser parser_;
  QTimer timer_;
  TimerMode timerMode_ = TimerMode::None;
  bool busy_ = false;        // a request is with the handler
  bool processing_ = false;  // processBuffered() is on the stack
  bool closing_ = false;
  QByteArray body_;  // what of the current answer's body the socket has not been given yet
  qsizetype bodyOffset_ = 0;
  AfterBody afterBody_ = AfterBody::Nothing;
  bool servedOne_ = false;  // a request has been answered: idle now means kept alive
  bool headDone_ = false;   // the current partial request's head is complete
  qint64 idleSince_ = 0;
};

}  // namespace vellora
