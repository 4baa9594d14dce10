#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "features/mcp/protocol/McpTool.h"

namespace vellora {

// The answers of recent list_tasks calls, each kept while no task has been written since it was read, so that
// agents polling a list are answered without a database read, without writing the JSON again and without
// escaping it into the JSON-RPC response again: an answer is kept with its text already quoted, and a hit costs
// a copy. Versions come from TodoRepository::tasksVersion(projectId) and belong to their key: an answer is found
// only under the version it was read under, and a newer answer of the key replaces it. Thread-safe: answers are
// written on pool threads.
class TaskListAnswers {
 public:
  static constexpr std::size_t kMaxEntries = 64;
  // Larger answers are not kept: they are rare, and memory matters more than their speed.
  static constexpr std::size_t kMaxAnswerBytes = 8 * 1024 * 1024;

  // The answer stored for `key` under `version`, with its quoted text, or none.
  [[nodiscard]] std::optional<McpToolResult> find(std::uint64_t version, const std::string& key);
  // Keeps `answer` (a success) for `key` under `version` and gives it the quoted form of its text, which it
  // writes on the calling thread. An error, an answer too large or one older than the key's
  // kept answer is not kept.
  void store(std::uint64_t version, const std::string& key, McpToolResult& answer);

 private:
  struct Kept {
    std::uint64_t version = 0;
    std::shared_ptr<const McpToolResult> answer;
  };

  std::mutex mutex_;
  std::unordered_map<std::string, Kept> answers_;
};

}  // namespace vellora
