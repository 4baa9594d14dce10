#pragma once

#include <QByteArray>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "features/mcp/protocol/McpTool.h"

namespace vellora {

// The answers of recent list_tasks calls, each kept while no task has been written since it was read, so that
// agents polling a list are answered without a database read and without writing any JSON again: an answer is
// kept as the bytes of its response after the JSON-RPC id, and a hit is answered by writing the id in front of
// them. Keys are the call's normalized filter (a request shape): two calls that answer the same list share a
// key, two that may differ never do. Versions come from TodoRepository::tasksVersion(projectId) and belong to
// their key: an answer is found only under the version it was read under, and a newer answer of the key
// replaces it. Thread-safe: answers are written on pool threads.
class TaskListAnswers {
 public:
  static constexpr std::size_t kMaxEntries = 64;
  // Larger answers (bytes of the response) are not kept: they are rare, and memory matters more than their
  // speed.
  static constexpr std::size_t kMaxAnswerBytes = 8 * 1024 * 1024;
  // All kept answers together at most; the ones that make way for a newcomer go in no particular order.
  static constexpr std::size_t kMaxKeptBytes = 32 * 1024 * 1024;

  // The answer stored for `key` under `version`, carrying only its response bytes (McpToolResult::afterId).
  [[nodiscard]] std::optional<McpToolResult> find(std::uint64_t version, const std::string& key) const;
  // Turns `answer` (a success) into the bytes of its response after the id, written on the calling thread (its
  // text is let go), and keeps them for `key` under `version` unless they are too large or older than the key's
  // kept answer. An error is left as it was and not kept.
  void store(std::uint64_t version, const std::string& key, McpToolResult& answer);

  // Bytes of the kept answers together.
  [[nodiscard]] std::size_t keptBytes() const;

 private:
  struct Kept {
    std::uint64_t version = 0;
    QByteArray afterId;
  };

  mutable std::mutex mutex_;
  std::unordered_map<std::string, Kept> answers_;
  std::size_t keptBytes_ = 0;
};

}  // namespace vellora
