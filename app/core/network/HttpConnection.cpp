#include "core/network/HttpConnection.h"

#include <QTcpSocket>
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <exception>

#include "core/network/NetworkLogging.h"

#if defined(Q_OS_UNIX)
#include <sys/socket.h>
#endif

#include "core/utils/FutureCompletion.h"
#include "core/utils/Futures.h"
#include "core/utils/LogExcerpt.h"

namespace vellora {

namespace {

// Bytes Qt may read ahead from the kernel while a request is being handled; beyond this the client is held
// back by TCP flow control instead of filling our memory.
constexpr qint64 kReadAhead = 256 * 1024;

// Once no more than this of a long answer is left to send, and it is half the answer or less, it is copied
// out and the answer let go: the kernel takes megabytes of an answer before a reader that never reads holds it
// back, and without this the whole answer would stay for the sake of its end. (A copy of this size costs the
// event loop well under a millisecond; halving makes all of an answer's copies together twice this at most.)
constexpr qsizetype kKeepTailAlone = 4 * 1024 * 1024;

qint64 nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, const HttpLimits& limits, const HttpHandler* handler,
                               QObject* parent)
    : QObject(parent), socket_(socket), limits_(limits), handler_(handler), parser_(limits), idleSince_(nowMs()) {
  socket_->setParent(this);
  socket_->setReadBufferSize(kReadAhead);
  socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  timer_.setSingleShot(true);
  stallTimer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &HttpConnection::onTimeout);
  connect(&stallTimer_, &QTimer::timeout, this, &HttpConnection::abort);
  connect(socket_, &QTcpSocket::disconnected, this, [this] {
    beginClosing();
    timer_.stop();
    stallTimer_.stop();
    releaseBody();
    if (const qint64 unsent = std::exchange(queuedBytes_, 0); unsent > 0) emit answerReleased(unsent);
    emit closed();
    deleteLater();
  });
  connect(socket_, &QTcpSocket::bytesWritten, this, &HttpConnection::onBytesWritten);
}

void HttpConnection::serve() {
  connect(socket_, &QTcpSocket::readyRead, this, &HttpConnection::onReadyRead);
  armTimer();
  if (socket_->bytesAvailable() > 0) onReadyRead();
}

void HttpConnection::refuse(const HttpResponse& response) {
  if (closing_) return;
  connect(socket_, &QTcpSocket::readyRead, this, &HttpConnection::onReadyRead, Qt::UniqueConnection);
  timer_.stop();
  timerMode_ = TimerMode::None;
  beginClosing();
  respond(response, false, false);
}

void HttpConnection::closeWhenAnswered() {
  if (closing_) return;
  draining_ = true;
  if (busy_) return;  // its answer goes out with Connection: close
  if (!servedOne_ || receiving()) {
    // A new connection's request may be on its way: it learns that it was not served.
    refuse(HttpResponse::text(503, "Shutting down"));
    return;
  }
  beginClosing();
  timer_.stop();
  timerMode_ = TimerMode::None;
  if (writePending()) {
    closeAfterWrite();  // the tail of its last answer still goes out
  } else {
    socket_->disconnectFromHost();
  }
}

void HttpConnection::abort() {
  beginClosing();
  timer_.stop();
  stallTimer_.stop();
  socket_->abort();
}

bool HttpConnection::evictable() const { return !busy_ && !closing_ && !writePending(); }

bool HttpConnection::writePending() const { return bodyOffset_ < body_.size() || socket_->bytesToWrite() > 0; }

void HttpConnection::beginClosing() {
  if (closing_) return;
  closing_ = true;
  emit closing();
}

void HttpConnection::onReadyRead() {
  if (lingering_) {
    socket_->readAll();  // nobody will answer it; reading keeps the close clean
    return;
  }
  if (busy_ || closing_) return;  // read again once the current answer is written
  processBuffered();
}

void HttpConnection::write(const QByteArray& bytes) {
  socket_->write(bytes);
  queuedBytes_ += bytes.size();
}

void HttpConnection::write(const char* bytes, qsizetype size) {
  socket_->write(bytes, size);
  queuedBytes_ += size;
}

void HttpConnection::onBytesWritten(qint64 bytes) {
  queuedBytes_ -= bytes;
  if (!writePending()) {
    stallTimer_.stop();
    if (lingerAfterWrite_ && !lingering_) linger();
    return;
  }
  stallTimer_.start(limits_.writeStallTimeout);  // the reader made progress
  if (afterBody_ != AfterBody::Nothing && !flushing_) feedBody();
}

void HttpConnection::processBuffered() {
  // Answers that are ready at once are written inside this loop; only a late answer restarts it, so
  // pipelined requests never nest calls.
  processing_ = true;
  while (!busy_ && !closing_) {
    if (socket_->bytesAvailable() > 0) parser_.append(socket_->readAll());
    const auto status = parser_.next();
    if (parser_.takeContinueRequest()) write("HTTP/1.1 100 Continue\r\n\r\n");
    if (status == HttpRequestParser::Status::NeedMore) break;
    if (status == HttpRequestParser::Status::Failed) {
      respond(HttpResponse::text(parser_.errorStatus(), parser_.errorMessage()), false, false);
      break;
    }
    handle(parser_.takeRequest());
  }
  processing_ = false;
  armTimer();
}

void HttpConnection::handle(HttpRequest request) {
  busy_ = true;
  withHandler_ = true;
  timer_.stop();
  timerMode_ = TimerMode::None;
  const bool keepAlive = request.keepAlive();
  const bool headRequest = request.method == "HEAD";
  QFuture<HttpResponse> answer;
  try {
    answer = (*handler_)(request);
  } catch (const std::exception& error) {
    qCWarning(lcNetwork).noquote() << "HTTP handler failed:" << logExcerpt(error.what());
    answer = readyFuture(HttpResponse::text(500, "Internal server error"));
  } catch (...) {
    qCWarning(lcNetwork) << "HTTP handler failed with an unknown exception";
    answer = readyFuture(HttpResponse::text(500, "Internal server error"));
  }
  whenFinished(this, std::move(answer), [this, keepAlive, headRequest](QFuture<HttpResponse> done) {
    withHandler_ = false;
    HttpResponse response;
    try {
      response = finishedValue(std::move(done));
    } catch (const std::exception& error) {
      qCWarning(lcNetwork).noquote() << "HTTP handler failed:" << logExcerpt(error.what());
      response = HttpResponse::text(500, "Internal server error");
    } catch (...) {
      qCWarning(lcNetwork) << "HTTP handler failed with an unknown exception";
      response = HttpResponse::text(500, "Internal server error");
    }
    if (closing_) {
      busy_ = false;
      return;
    }
    servedOne_ = true;
    respond(response, keepAlive && !response.closeConnection && !draining_, headRequest);
  });
}

void HttpConnection::respond(const HttpResponse& response, bool keepAlive, bool headRequest) {
  if (!keepAlive) beginClosing();  // a pipelined request behind this one is never read
  write(response.head(keepAlive));
  body_ = headRequest ? QByteArray() : response.body;
  bodyOffset_ = 0;
  answerBytes_ = body_.size();
  afterBody_ = keepAlive ? AfterBody::NextRequest : AfterBody::Close;
  if (!stallTimer_.isActive()) stallTimer_.start(limits_.writeStallTimeout);
  feedBody();
  // The kernel takes what the socket holds now instead of a turn of the event loop later (head and body would
  // each wait for a turn of their own). Only what is buffered: the rest of a long body follows turn by turn as
  // before, so that a fast reader cannot hold the event loop for the whole of it.
  if (!flushing_) {
    flushing_ = true;
    socket_->flush();
    flushing_ = false;
    if (afterBody_ != AfterBody::Nothing && socket_->bytesToWrite() == 0 &&
        socket_->state() == QAbstractSocket::ConnectedState) {
      feedBody();  // the flush took all there was: no bytesWritten will come to ask for the next slice
    }
  }
}

void HttpConnection::feedBody() {
  const qsizetype room = limits_.maxBufferedWriteBytes - socket_->bytesToWrite();
  if (bodyOffset_ == 0 && body_.size() <= limits_.maxBufferedWriteBytes) {
    write(body_);  // short: shared, not copied
    bodyOffset_ = body_.size();
  } else if (bodyOffset_ < body_.size() && room > 0) {
    const qsizetype slice = std::min(room, body_.size() - bodyOffset_);
    write(body_.constData() + bodyOffset_, slice);
    bodyOffset_ += slice;
  }
  const qsizetype unsent = body_.size() - bodyOffset_;
  if (unsent > 0 && unsent <= kKeepTailAlone && unsent * 2 <= body_.size()) {
    // A reader that stops here holds only the unsent end of the answer, not the whole of it.
    body_ = body_.sliced(bodyOffset_);
    bodyOffset_ = 0;
  }
  if (unsent > 0) return;  // more once the socket drains

  const AfterBody next = std::exchange(afterBody_, AfterBody::Nothing);
  releaseBody();
  idleSince_ = nowMs();
  busy_ = false;
  if (next == AfterBody::Close || (next == AfterBody::NextRequest && draining_)) {
    closeAfterWrite();
  } else if (next == AfterBody::NextRequest && !processing_) {
    processBuffered();
  }
}

void HttpConnection::releaseBody() {
  body_ = QByteArray();
  bodyOffset_ = 0;
  if (const qsizetype bytes = std::exchange(answerBytes_, 0); bytes > 0) emit answerReleased(bytes);
}

void HttpConnection::closeAfterWrite() {
  beginClosing();
  timer_.stop();
  timerMode_ = TimerMode::None;
  lingerAfterWrite_ = true;  // the stall timer bounds the wait for a reader that never drains the answer
  if (!writePending()) linger();
}

void HttpConnection::linger() {
  lingering_ = true;
  stallTimer_.stop();
  timerMode_ = TimerMode::Lingering;
  timer_.start(limits_.lingerTimeout);
#if defined(Q_OS_UNIX)
  // The client reads the answer up to our end of stream and closes; we drop what it sent meanwhile.
  if (::shutdown(static_cast<int>(socket_->socketDescriptor()), SHUT_WR) == 0) {
    socket_->readAll();
    return;
  }
#endif
  socket_->disconnectFromHost();
}

void HttpConnection::armTimer() {
  if (busy_ || closing_) return;
  // Neither timeout is renewed by progress, so a client dribbling bytes cannot hold the connection.
  if (parser_.inBody()) {
    if (timerMode_ != TimerMode::Request) {
      timerMode_ = TimerMode::Request;
      timer_.start(limits_.requestTimeout);
    }
  } else if (parser_.hasPartialRequest() || !servedOne_) {
    // A new connection owes its first request head from the start; a kept-alive one from the first byte.
    if (timerMode_ != TimerMode::Head) {
      timerMode_ = TimerMode::Head;
      timer_.start(limits_.headTimeout);
    }
  } else if (timerMode_ != TimerMode::Idle) {
    timerMode_ = TimerMode::Idle;
    timer_.start(limits_.idleTimeout);
  }
}

void HttpConnection::onTimeout() {
  switch (timerMode_) {
    case TimerMode::Head:
      if (!parser_.hasPartialRequest()) {  // nothing was sent at all: nobody to answer
        abort();
        break;
      }
      [[fallthrough]];
    case TimerMode::Request:
      respond(HttpResponse::text(408, "Request timeout"), false, false);
      break;
    case TimerMode::Idle:
      beginClosing();
      socket_->disconnectFromHost();  // waits for the tail of the last answer, within the stall timeout
      break;
    case TimerMode::Lingering:
      socket_->abort();
      break;
    case TimerMode::None:
      break;
  }
}

}  // namespace vellora
