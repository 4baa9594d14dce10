#include "core/network/LoopbackHttpServer.h"

#include <QFile>
#include <QTcpSocket>
#include <algorithm>
#include <memory>
#include <tuple>

#if defined(Q_OS_UNIX)
#include <sys/socket.h>
#endif

#include "core/platform/HeapRetention.h"

namespace vellora {

namespace {

// How long a listen queue the system grants: Linux cuts a longer request down to net.core.somaxconn.
int systemListenBacklog() {
  QFile setting("/proc/sys/net/core/somaxconn");
  if (setting.open(QIODevice::ReadOnly)) {
    bool ok = false;
    const int value = setting.readAll().trimmed().toInt(&ok);
    if (ok && value > 0) return value;
  }
#if defined(SOMAXCONN)
  return SOMAXCONN;
#else
  return 128;
#endif
}

// Answers of this many bytes in all, built and let go since the last trim, leave enough free memory in the
// heap to hand back: as much as the allocator keeps for reuse. Large answers are built from many short-lived
// buffers, and a few dozen clients that never read a 4 MB answer could otherwise leave the process over a
// hundred megabytes larger after they had gone.
constexpr qsizetype kTrimAfterBytes = static_cast<qsizetype>(HeapRetention::kRetainedBytes);
// A burst of large answers is trimmed once, this long after it began.
constexpr std::chrono::milliseconds kTrimDelay{1'000};

HttpResponse tooManyConnections() {
  HttpResponse response = HttpResponse::text(503, "Too many connections");
  response.headers.emplace_back("Retry-After", "1");
  return response;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(HttpHandler handler, HttpLimits limits, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), limits_(limits) {
  connect(&tcp_, &QTcpServer::newConnection, this, &LoopbackHttpServer::acceptPending);
  trimDelay_.setSingleShot(true);
  connect(&trimDelay_, &QTimer::timeout, this, [this] {
    releasedBytes_ = 0;
    HeapRetention::returnFreedMemory();
  });
  stopBudget_.setSingleShot(true);
  connect(&stopBudget_, &QTimer::timeout, this, [this] {
    // Once the budget is spent, the connections have nothing to lose but an idle wait or the end of an answer
    // nobody reads; those whose request is with the handler keep their wait for its answer.
    const bool last = std::exchange(budgetSpent_, true);
    const auto connections = findChildren<HttpConnection*>(Qt::FindDirectChildrenOnly);
    bool awaiting = false;
    for (HttpConnection* connection : connections) {
      if (!last && connection->awaitingAnswer()) {
        awaiting = true;
      } else {
        connection->abort();
      }
    }
    if (awaiting) {
      stopBudget_.start(answersAfterBudget_);
    } else {
      finishStop();
    }
  });
}

LoopbackHttpServer::~LoopbackHttpServer() { finishStop(); }

quint16 LoopbackHttpServer::listen(const QHostAddress& address, quint16 port) {
  const QString where = address.toString() + ":" + QString::number(port);
  if (!address.isLoopback()) {
    throw HttpListenError("Could not listen on " + where.toStdString() + ": not a loopback address");
  }
  tcp_.setListenBacklogSize(systemListenBacklog());
  if (!tcp_.listen(address, port)) {
    throw HttpListenError("Could not listen on " + where.toStdString() + ": " + tcp_.errorString().toStdString(),
                          tcp_.serverError() == QAbstractSocket::AddressInUseError);
  }
  return tcp_.serverPort();
}

QFuture<void> LoopbackHttpServer::stopGracefully(std::chrono::milliseconds budget,
                                                 std::chrono::milliseconds answersLimit) {
  if (stopped_ != nullptr) return stoppedFuture_;
  answersAfterBudget_ = std::max(answersLimit - budget, std::chrono::milliseconds(0));
  stopped_ = std::make_unique<QPromise<void>>();
  stoppedFuture_ = stopped_->future();
  stopped_->start();
  tcp_.close();
  const auto connections = findChildren<HttpConnection*>(Qt::FindDirectChildrenOnly);
  for (HttpConnection* connection : connections) connection->closeWhenAnswered();
  if (serving_ + finishing_ == 0) {
    finishStop();
  } else {
    stopBudget_.start(budget);
  }
  return stoppedFuture_;
}

void LoopbackHttpServer::close() {
  tcp_.close();
  const auto connections = findChildren<HttpConnection*>(Qt::FindDirectChildrenOnly);
  for (HttpConnection* connection : connections) connection->abort();
  finishStop();
}

void LoopbackHttpServer::finishStop() {
  stopBudget_.stop();
  if (stopped_ == nullptr || stoppedFuture_.isFinished()) return;
  stopped_->finish();
}

void LoopbackHttpServer::makeRoom() {
  // Closing a kept-alive connection between requests costs its client nothing but a new connection, so the
  // longest idle of those goes first. Otherwise the one that has waited longest for a request, sooner one that
  // sent nothing than one in the middle of a head, is answered 503: a stalled request is worth less than a
  // live client, but neither is worth turning a new client away for, and neither is left without an answer.
  HttpConnection* victim = nullptr;
  const auto rank = [](const HttpConnection* connection) {
    return std::tuple(!connection->idleKeptAlive(), connection->receiving(), connection->idleSinceMs());
  };
  const auto children = findChildren<HttpConnection*>(Qt::FindDirectChildrenOnly);
  for (HttpConnection* connection : children) {
    if (!connection->evictable()) continue;
    if (victim == nullptr || rank(connection) < rank(victim)) victim = connection;
  }
  if (victim == nullptr) return;
  if (victim->idleKeptAlive()) {
    victim->closeWhenAnswered();  // it has nothing to answer: it closes at once
  } else {
    victim->refuse(tooManyConnections());
  }
}

void LoopbackHttpServer::acceptPending() {
  while (QTcpSocket* socket = tcp_.nextPendingConnection()) {
    // Before anything else, so that another user's connections never take the place of ours.
    std::optional<HttpResponse> refusal =
        ownerCheck_ != nullptr ? ownerCheck_->refusalFor(socket->socketDescriptor()) : std::nullopt;
    if (!refusal && serving_ >= limits_.maxConnections) makeRoom();
    auto* connection = new HttpConnection(socket, limits_, &handler_, this);
    if (!refusal && serving_ < limits_.maxConnections) {
      track(connection, true);
      connection->serve();
    } else if (finishing_ < limits_.maxLingering) {
      track(connection, false);
      connection->refuse(refusal.value_or(tooManyConnections()));
    } else {
      connection->abort();  // too many on their way out already: no room even to answer
    }
  }
}

void LoopbackHttpServer::track(HttpConnection* connection, bool serving) {
  (serving ? serving_ : finishing_) += 1;
  auto isServing = std::make_shared<bool>(serving);
  connect(connection, &HttpConnection::closing, this, [this, isServing] {
    if (!*isServing) return;
    *isServing = false;
    --serving_;
    ++finishing_;
  });
  connect(connection, &HttpConnection::answerReleased, this, [this](qsizetype bytes) {
    releasedBytes_ += bytes;
    if (releasedBytes_ >= kTrimAfterBytes && !trimDelay_.isActive()) trimDelay_.start(kTrimDelay);
  });
  connect(connection, &HttpConnection::closed, this, [this, isServing] {
    (*isServing ? serving_ : finishing_) -= 1;
    if (stopped_ != nullptr && serving_ + finishing_ == 0) finishStop();
  });
}

}  // namespace vellora
