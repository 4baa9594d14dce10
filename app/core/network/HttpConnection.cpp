#include "core/network/HttpConnection.h"

#include <QDebug>
#include <QTcpSocket>
#include <algorithm>
#include <chrono>
#include <exception>

#include "core/utils/FutureCompletion.h"
#include "core/utils/Futures.h"
#include "core/utils/LogExcerpt.h"

namespace vellora {

namespace {

// Bytes Qt may read ahead from the kernel while a request is being handled; beyond this the client is held
// back by TCP flow control instead of filling our memory.
constexpr qint64 kReadAhead = 256 * 1024;
// A long body goes to the socket a slice at a time as it drains: one copy of a 95 MB answer into the socket's
// buffer would hold the event loop, and every other session with it, for tens of milliseconds.
constexpr qsizetype kWriteSlice = 1024 * 1024;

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
  connect(&timer_, &QTimer::timeout, this, &HttpConnection::onTimeout);
  connect(socket_, &QTcpSocket::readyRead, this, &HttpConnection::onReadyRead);
  connect(socket_, &QTcpSocket::disconnected, this, [this] {
    closing_ = true;
    timer_.stop();
    emit closed();
    deleteLater();
  });
  connect(socket_, &QTcpSocket::bytesWritten, this, [this] {
    if (afterBody_ == AfterBody::Nothing) return;
    timer_.start(limits_.requestTimeout);  // a reader that makes progress keeps the connection
    feedBody();
  });
  armTimer();
  if (socket_->bytesAvailable() > 0) onReadyRead();
}

void HttpConnection::abort() {
  closing_ = true;
  timer_.stop();
  socket_->abort();
}

void HttpConnection::onReadyRead() {
  if (busy_ || closing_) return;  // read again once the current answer is written
  processBuffered();
}

void HttpConnection::processBuffered() {
  // Answers that are ready at once are written inside this loop; only a late answer restarts it, so
  // pipelined requests never nest calls.
  processing_ = true;
  while (!busy_ && !closing_) {
    if (socket_->bytesAvailable() > 0) parser_.append(socket_->readAll());
    const auto status = parser_.next();
    if (parser_.takeContinueRequest()) socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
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
  timer_.stop();
  timerMode_ = TimerMode::None;
  const bool keepAlive = request.keepAlive();
  const bool headRequest = request.method == "HEAD";
  QFuture<HttpResponse> answer;
  try {
    answer = (*handler_)(request);
  } catch (const std::exception& error) {
    qWarning().noquote() << "HTTP handler failed:" << logExcerpt(error.what());
    answer = readyFuture(HttpResponse::text(500, "Internal server error"));
  } catch (...) {
    qWarning() << "HTTP handler failed with an unknown exception";
    answer = readyFuture(HttpResponse::text(500, "Internal server error"));
  }
  whenFinished(this, std::move(answer), [this, keepAlive, headRequest](QFuture<HttpResponse> done) {
    HttpResponse response;
    try {
      response = finishedValue(std::move(done));
    } catch (const std::exception& error) {
      qWarning().noquote() << "HTTP handler failed:" << logExcerpt(error.what());
      response = HttpResponse::text(500, "Internal server error");
    } catch (...) {
      qWarning() << "HTTP handler failed with an unknown exception";
      response = HttpResponse::text(500, "Internal server error");
    }
    if (closing_) {
      busy_ = false;
      return;
    }
    servedOne_ = true;
    respond(response, keepAlive && !response.closeConnection, headRequest);
  });
}

void HttpConnection::respond(const HttpResponse& response, bool keepAlive, bool headRequest) {
  socket_->write(response.head(keepAlive));
  body_ = headRequest ? QByteArray() : response.body;
  bodyOffset_ = 0;
  afterBody_ = keepAlive ? AfterBody::NextRequest : AfterBody::Close;
  feedBody();
}

void HttpConnection::feedBody() {
  while (bodyOffset_ < body_.size() && socket_->bytesToWrite() < kWriteSlice) {
    const qsizetype slice = std::min(kWriteSlice, body_.size() - bodyOffset_);
    if (bodyOffset_ == 0 && slice == body_.size()) {
      socket_->write(body_);  // short: shared, not copied
    } else {
      socket_->write(body_.constData() + bodyOffset_, slice);
    }
    bodyOffset_ += slice;
  }
  if (bodyOffset_ < body_.size()) {
    if (timerMode_ != TimerMode::Writing) {
      // A peer that stops reading must not hold the connection forever.
      timerMode_ = TimerMode::Writing;
      timer_.start(limits_.requestTimeout);
    }
    return;
  }
  const AfterBody next = std::exchange(afterBody_, AfterBody::Nothing);
  body_ = QByteArray();
  if (timerMode_ == TimerMode::Writing) {
    timer_.stop();
    timerMode_ = TimerMode::None;
  }
  idleSince_ = nowMs();
  busy_ = false;
  if (next == AfterBody::Close) {
    closeAfterWrite();
  } else if (next == AfterBody::NextRequest && !processing_) {
    processBuffered();
  }
}

void HttpConnection::closeAfterWrite() {
  closing_ = true;
  // disconnectFromHost() waits until the answer is written; a peer that never reads must not hold the
  // connection forever, so the request timeout bounds that wait too.
  timerMode_ = TimerMode::Closing;
  timer_.start(limits_.requestTimeout);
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
        closing_ = true;
        socket_->abort();
        break;
      }
      [[fallthrough]];
    case TimerMode::Request:
      respond(HttpResponse::text(408, "Request timeout"), false, false);
      break;
    case TimerMode::Writing:
      closing_ = true;
      socket_->abort();
      break;
    case TimerMode::Idle:
      closing_ = true;
      socket_->disconnectFromHost();
      break;
    case TimerMode::Closing:
      socket_->abort();
      break;
    case TimerMode::None:
      break;
  }
}

}  // namespace vellora
