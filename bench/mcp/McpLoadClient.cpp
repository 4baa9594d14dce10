/*
 * Speaks just enough HTTP/1.1 over one loopback socket to drive an MCP endpoint and get whole
 * responses back. A caller connects a client, obtains a session id through openSession, then
 * passes text built by post, often around a toolCall body, to exchange. Requests on a client go
 * strictly one after another, since exchange blocks until its response is complete. Bytes received
 * but not yet returned stay in the client's buffer between calls, so a client belongs to one
 * thread at a time.
 */
#include "McpLoadClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string_view>

namespace vellora::bench {

namespace {

// The value of header `name` in the response head `head` (names compare without case, as HTTP has them);
// npos when the head has none.
std::size_t headerValue(std::string_view head, std::string_view name) {
  // Starting at the first line break skips the status line.
  for (std::size_t line = head.find("\r\n"); line != std::string_view::npos; line = head.find("\r\n", line + 2)) {
    const std::string_view field = head.substr(line + 2, name.size());
    const bool same =
        field.size() == name.size() && std::equal(field.begin(), field.end(), name.begin(), [](char a, char b) {
          // tolower is undefined for negative values, which a plain char can hold.
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    // Skips the line break, the name and ": ". In "HTTP/1.1 200 OK\r\nContent-Length: 42\r\n" the
    // break is at 15 and the name has 14 characters, giving 33, where 42 begins.
    if (same && head.substr(line + 2 + name.size(), 2) == ": ") return line + 4 + name.size();
  }
  return std::string_view::npos;
}

}  // namespace

BlockingClient::BlockingClient(int port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  // Without this, Nagle's algorithm could hold back small writes and distort the measured latency.
  const int on = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // No destructor runs after a throwing constructor, so the failure path closes the socket itself.
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd_);
    throw std::runtime_error("connect failed");
  }
}

BlockingClient::~BlockingClient() { ::close(fd_); }

std::string BlockingClient::exchange(const std::string& request) {
  for (std::size_t sent = 0; sent < request.size();) {
    // The kernel may take only part of a large request; the loop sends the rest.
    const ssize_t n = ::send(fd_, request.data() + sent, request.size() - sent, 0);
    if (n <= 0) throw std::runtime_error("send failed");
    sent += static_cast<std::size_t>(n);
  }
  for (;;) {
    const std::size_t headEnd = buffer_.find("\r\n\r\n");
    if (headEnd != std::string::npos) {
      const std::size_t field = headerValue(std::string_view(buffer_).substr(0, headEnd + 2), "Content-Length");
      if (field == std::string::npos) throw std::runtime_error("response without Content-Length");
      // stoul stops at the carriage return after the digits.
      const std::size_t length = std::stoul(buffer_.substr(field, 20));
      // With the blank line found at 100 and a length of 42, the response is 146 bytes.
      const std::size_t total = headEnd + 4 + length;
      if (buffer_.size() >= total) {
        std::string response = buffer_.substr(0, total);
        buffer_.erase(0, total);
        return response;
      }
    }
    char chunk[65536];
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) throw std::runtime_error("connection closed");
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }
}

std::string post(const std::string& path, const std::string& body, const std::string& session) {
  std::string request = "POST " + path +
                        " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nAccept: application/json, "
                        "text/event-stream\r\n";
  if (!session.empty()) request += "Mcp-Session-Id: " + session + "\r\nMCP-Protocol-Version: 2025-11-25\r\n";
  return request + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string openSession(BlockingClient& client) {
  const std::string response = client.exchange(post(
      "/mcp",
      R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-11-25","capabilities":{},)"
      R"("clientInfo":{"name":"mcp-load","version":"1"}}})",
      ""));
  const std::string_view head = std::string_view(response).substr(0, response.find("\r\n\r\n") + 2);
  const std::size_t at = headerValue(head, "Mcp-Session-Id");
  if (at == std::string::npos) throw std::runtime_error("initialize failed: " + response);
  return response.substr(at, response.find("\r\n", at) - at);
}

std::string toolCall(const std::string& name, const std::string& arguments) {
  return R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":")" + name + R"(","arguments":)" +
         arguments + "}}";
}

}  // namespace vellora::bench
