#pragma once

#include "features/mcp/server/HttpLimits.h"
#include "features/mcp/server/HttpMessage.h"
#include "features/mcp/server/HttpRequestParser.h"

#include <QFuture>
#include <QObject>
#include <QTimer>
#include <functional>

class QTcpSocket;

namespace vellora {

// Answers one request; the future may finish later (for example after a database read).
using HttpHandler = std::function<QFuture<HttpResponse>(const HttpRequest&)>;

// One accepted TCP connection: reads requests one at a time, hands each to the handler, writes the answers
// in order and keeps the connection open between requests unless either side asks to close. A request that
// breaks a limit is answered with its error status and the connection is closed; so is a request that takes
// longer than the request timeout to arrive. An idle connection is closed after the idle timeout.
class HttpConnection : public QObject {
  Q_OBJECT

 public:
  // Takes ownership of `socket`. `handler` must outlive the connection.
  HttpConnection(QTcpSocket* socket, const HttpLimits& limits, const HttpHandler* handler, QObject* parent);

 signals:
  // The socket is gone; the connection deletes itself right after.
  void closed();

 private:
  enum class TimerMode { None, Idle, Request, Closing };

  void onReadyRead();
  void processBuffered();
  void handle(HttpRequest request);
  void write(const HttpResponse& response, bool keepAlive, bool headRequest);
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
};

}  // namespace vellora
