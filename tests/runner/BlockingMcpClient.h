#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>
#include <string>

namespace vellora::test {

// An MCP client of another process's endpoint, on plain blocking sockets so that it can run on threads of
// its own: one keep-alive connection, one session. Every call gives up quietly (none) when the connection
// breaks, as it does when the server quits.
class BlockingMcpClient {
 public:
  // A positive `timeoutMs` bounds each wait for an answer; the call then gives up as on a broken connection.
  explicit BlockingMcpClient(int port, int timeoutMs = 0) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (timeoutMs > 0) {
      const timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
      ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~BlockingMcpClient() { ::close(fd_); }
  BlockingMcpClient(const BlockingMcpClient&) = delete;
  BlockingMcpClient& operator=(const BlockingMcpClient&) = delete;

  [[nodiscard]] bool connected() const { return connected_; }

  // Opens the session; false when the endpoint did not answer.
  bool initialize() {
    const auto answer =
        exchange(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-11-25",)"
                 R"("capabilities":{},"clientInfo":{"name":"process-test","version":"1"}}})");
    return answer && !session_.empty();
  }

  // The text of a tools/call answer parsed as JSON, or none when the call got no successful answer.
  std::optional<QJsonValue> callTool(const std::string& name, const std::string& arguments) {
    const auto answer = callToolResult(name, arguments);
    if (!answer) return std::nullopt;
    const QJsonObject& result = *answer;
    if (result.value("isError").toBool()) return std::nullopt;
    const QString text = result.value("content").toArray().at(0).toObject().value("text").toString();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) return QJsonValue(text);
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
  }

  // The CallToolResult of a tools/call, failed or not; none when the call got no answer.
  std::optional<QJsonObject> callToolResult(const std::string& name, const std::string& arguments) {
    const auto answer = exchange(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":")" + name +
                                 R"(","arguments":)" + arguments + "}}");
    if (!answer) return std::nullopt;
    return answer->value("result").toObject();
  }

 private:
  // One POST with its JSON answer; none when the connection broke or the status was not 200.
  std::optional<QJsonObject> exchange(const std::string& body) {
    if (!connected_) return std::nullopt;
    std::string request =
        "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nAccept: application/json\r\n";
    if (!session_.empty()) request += "Mcp-Session-Id: " + session_ + "\r\n";
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    for (std::size_t sent = 0; sent < request.size();) {
      const ssize_t n = ::send(fd_, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return broken();
      sent += static_cast<std::size_t>(n);
    }
    for (;;) {
      const std::size_t headEnd = buffer_.find("\r\n\r\n");
      if (headEnd != std::string::npos) {
        const std::size_t field = buffer_.find("Content-Length: ");
        if (field == std::string::npos || field > headEnd) return broken();
        const std::size_t total = headEnd + 4 + std::stoul(buffer_.substr(field + 16, 20));
        if (buffer_.size() >= total) {
          const std::string head = buffer_.substr(0, headEnd);
          const std::string payload = buffer_.substr(headEnd + 4, total - headEnd - 4);
          buffer_.erase(0, total);
          if (head.compare(0, 12, "HTTP/1.1 200") != 0) return std::nullopt;
          const std::size_t id = head.find("Mcp-Session-Id: ");
          if (id != std::string::npos) session_ = head.substr(id + 16, head.find("\r\n", id) - id - 16);
          return QJsonDocument::fromJson(QByteArray::fromStdString(payload)).object();
        }
      }
      char chunk[16384];
      const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n <= 0) return broken();
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  std::nullopt_t broken() {
    connected_ = false;
    return std::nullopt;
  }

  int fd_ = -1;
  bool connected_ = false;
  std::string session_;
  std::string buffer_;
};

// A port that was free a moment ago on 127.0.0.1.
inline int freeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

}  // namespace vellora::test
