#pragma once

#include <QHostAddress>
#include <QList>
#include <QTcpSocket>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "TestHelpers.h"

namespace vellora::test {

// One HTTP response as a client saw it on the wire.
struct RawHttpResponse {
  int status = 0;
  std::vector<std::pair<QByteArray, QByteArray>> headers;  // names lower-cased
  QByteArray body;

  [[nodiscard]] std::optional<QByteArray> header(const QByteArray& lowerName) const {
    for (const auto& [name, value] : headers) {
      if (name == lowerName) return value;
    }
    return std::nullopt;
  }
};

// A test client that writes raw bytes to a loopback port and reads responses, keeping the event loop (and so
// a server on this thread) running while it waits.
class RawHttpClient {
 public:
  explicit RawHttpClient(quint16 port) : socket_(std::make_unique<QTcpSocket>()) {
    socket_->connectToHost(QHostAddress::LocalHost, port);
    // Until the attempt is over: a server that answers at once and closes can take the socket from
    // connecting to closed without a visible connected state in between.
    waitUntil([this] {
      const auto state = socket_->state();
      return state != QAbstractSocket::HostLookupState && state != QAbstractSocket::ConnectingState;
    });
  }

  [[nodiscard]] bool connected() const { return socket_->state() == QAbstractSocket::ConnectedState; }

  void send(const QByteArray& raw) {
    socket_->write(raw);
    socket_->flush();
  }

  // The next complete response (its body framed by Content-Length), or none on timeout or close.
  std::optional<RawHttpResponse> read(int timeoutMs = 5000) {
    std::optional<RawHttpResponse> response;
    waitUntil(
        [&] {
          buffer_ += socket_->readAll();
          response = takeResponse();
          return response.has_value() || socket_->state() == QAbstractSocket::UnconnectedState;
        },
        timeoutMs);
    if (!response) {
      buffer_ += socket_->readAll();
      response = takeResponse();
    }
    return response;
  }

  std::optional<RawHttpResponse> roundTrip(const QByteArray& raw, int timeoutMs = 5000) {
    send(raw);
    return read(timeoutMs);
  }

  // Whether the server closed the connection within the time.
  bool waitClosed(int timeoutMs = 5000) {
    return waitUntil(
        [this] {
          buffer_ += socket_->readAll();
          return socket_->state() == QAbstractSocket::UnconnectedState;
        },
        timeoutMs);
  }

 private:
  std::optional<RawHttpResponse> takeResponse() {
    const qsizetype headEnd = buffer_.indexOf("\r\n\r\n");
    if (headEnd < 0) return std::nullopt;
    const QList<QByteArray> lines = buffer_.left(headEnd).split('\n');
    RawHttpResponse response;
    response.status = lines.front().split(' ').value(1).toInt();
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QByteArray line = lines[i].trimmed();
      const qsizetype colon = line.indexOf(':');
      response.headers.emplace_back(line.left(colon).toLower(), line.mid(colon + 1).trimmed());
      if (response.headers.back().first == "content-length") length = response.headers.back().second.toLongLong();
    }
    if (buffer_.size() < headEnd + 4 + length) return std::nullopt;
    response.body = buffer_.mid(headEnd + 4, length);
    buffer_.remove(0, headEnd + 4 + length);
    return response;
  }

  std::unique_ptr<QTcpSocket> socket_;
  QByteArray buffer_;
};

// A POST of one JSON body to /mcp with the headers a well-behaved client sends, plus `extraHeaders`
// (each line ending in CRLF).
inline QByteArray mcpPost(const QByteArray& body, const QByteArray& extraHeaders = {},
                          const QByteArray& host = "127.0.0.1:4433") {
  return "POST /mcp HTTP/1.1\r\nHost: " + host +
         "\r\nContent-Type: application/json\r\nAccept: application/json, text/event-stream\r\n" + extraHeaders +
         "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Opens an MCP session over `client` with the given protocol version; returns the session id, or an empty id
// when the server refused.
inline QByteArray openMcpSession(RawHttpClient& client, const QByteArray& version = "2025-11-25") {
  const QByteArray body = R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":")" + version +
                          R"(","capabilities":{},"clientInfo":{"name":"test","version":"1"}}})";
  const auto response = client.roundTrip(mcpPost(body));
  if (!response || response->status != 200) return {};
  return response->header("mcp-session-id").value_or(QByteArray());
}

}  // namespace vellora::test
