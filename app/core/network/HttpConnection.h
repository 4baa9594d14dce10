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
// An answer goes to the socket a slice at a time as the reader drains it, and a reader that stalls for the
// write stall timeout is dropped. After a last answer (Connection: close) the connection shuts its sending
// side and lingers until the client closes, so the client reads the whole answer.
class HttpConnection : public QObject {
  Q_OBJECT

 public:
  // Takes ownership of `socket`. `handler` must outlive the connection. Nothing is read before serve().
  HttpConnection(QTcpSocket* socket, const HttpLimits& limits, const HttpHandler* handler, QObject* parent);

  // Starts reading requests.
  void serve();
  // Answers `response` at once, whatever the client sends, and closes; the handler never hears of it.
  void refuse(const HttpResponse& response);
  // Ends the connection for a stop; no new request reaches the handler. A kept-alive connection between
  // requests closes at once; a request with the handler is answered (with Connection: close) and then the
  // connection closes; a new connection, or one whose request has partly arrived, is answered 503.
  // closing() and closed() follow.
  void closeWhenAnswered();
  // Drops the connection at once, without an answer; closed() follows.
  void abort();

  // Whether the server may close it to make room: no request is with the handler and no answer is unsent.
  [[nodiscard]] bool evictable() const;
  // Whether it is kept alive between requests and nothing of the next one has arrived: closing it costs
  // nobody an answer.
  [[nodiscard]] bool idleKeptAlive() const { return evictable() && servedOne_ && !receiving(); }
  // Whether part of a request has arrived (a slow or stalled client), as opposed to none.
  [[nodiscard]] bool receiving() const { return parser_.hasPartialRequest(); }
  // Whether a request is with the handler and its answer has not come yet: the request may be changing data,
  // so dropping the connection would leave its client without word of what was done.
  [[nodiscard]] bool awaitingAnswer() const { return withHandler_; }
  // When the connection last finished something: its accept, or its last answer.
  [[nodiscard]] qint64 idleSinceMs() const { return idleSince_; }

 signals:
  // It takes no more requests: it is finishing its last answer, lingering, or gone. Emitted once.
  void closing();
  // The connection let go of `bytes` of answers: one it is done with (written or dropped), or at its close
  // what the socket had not written yet.
  void answerReleased(qsizetype bytes);
  // The socket is gone; the connection deletes itself right after.
  void closed();

 private:
  enum class TimerMode { None, Idle, Head, Request, Lingering };
  enum class AfterBody { Nothing, NextRequest, Close };

  void onReadyRead();
  void onBytesWritten(qint64 bytes);
  // Queue bytes on the socket and count them: a QByteArray is shared, a pointer's bytes are copied.
  void write(const QByteArray& bytes);
  void write(const char* bytes, qsizetype size);
  void processBuffered();
  void handle(HttpRequest request);
  // Writes the answer; then, once the socket has taken all of it, reads the next request (keepAlive) or closes.
  void respond(const HttpResponse& response, bool keepAlive, bool headRequest);
  // Hands the socket the next slices of a long body, as it drains.
  void feedBody();
  [[nodiscard]] bool writePending() const;
  void releaseBody();
  // Takes no more requests; emits closing() the first time.
  void beginClosing();
  // Closes once the socket has written everything: shuts the sending side and lingers.
  void closeAfterWrite();
  void linger();
  void armTimer();
  void onTimeout();

  QTcpSocket* socket_;
  HttpLimits limits_;
  const HttpHandler* handler_;
  HttpRequestParser parser_;
  QTimer timer_;
  TimerMode timerMode_ = TimerMode::None;
  QTimer stallTimer_;              // runs while an answer waits to be written; renewed as the reader drains it
  bool busy_ = false;              // a request is with the handler, or its answer is being written
  bool withHandler_ = false;       // a request is with the handler and its answer has not come yet
  bool processing_ = false;        // processBuffered() is on the stack
  bool closing_ = false;           // no more requests
  bool draining_ = false;          // the server is stopping: the answer in hand is the last
  bool lingerAfterWrite_ = false;  // linger once the socket has written everything
  bool lingering_ = false;         // the sending side is shut; what arrives is dropped
  QByteArray body_;                // what of the current answer's body the socket has not been given yet
  qsizetype bodyOffset_ = 0;
  qsizetype answerBytes_ = 0;  // the current answer's body as the handler gave it
  qint64 queuedBytes_ = 0;     // given to the socket and not yet written by it
  AfterBody afterBody_ = AfterBody::Nothing;
  bool servedOne_ = false;  // a request has been answered: idle now means kept alive
  bool flushing_ = false;   // respond() is handing the socket's buffer to the kernel
  qint64 idleSince_ = 0;
};

}  // namespace vellora
