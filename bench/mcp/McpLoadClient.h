#pragma once

#include <string>

namespace vellora::bench {

// A blocking keep-alive HTTP client, run on a thread of its own so that the server's event loop stays
// undisturbed by the load it measures.
class BlockingClient {
 public:
  // Connects to 127.0.0.1:`port`; throws std::runtime_error when nothing listens there.
  explicit BlockingClient(int port);
  ~BlockingClient();
  BlockingClient(const BlockingClient&) = delete;
  BlockingClient& operator=(const BlockingClient&) = delete;

  // Sends one request and returns the whole response (head and body); throws when the connection fails.
  std::string exchange(const std::string& request);

 private:
  int fd_ = -1;
  std::string buffer_;
};

// A POST of `body` to `path` with the headers an MCP client sends, and the session's headers when `session`
// is not empty.
[[nodiscard]] std::string post(const std::string& path, const std::string& body, const std::string& session);
// Opens an MCP session on /mcp and returns its id; throws when initialize is refused.
[[nodiscard]] std::string openSession(BlockingClient& client);
// The body of a tools/call request of tool `name` with `arguments` (JSON text).
[[nodiscard]] std::string toolCall(const std::string& name, const std::string& arguments);

}  // namespace vellora::bench
