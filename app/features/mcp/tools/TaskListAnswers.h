#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vellora {

// The answers of recent list_tasks calls, each kept while no task has been written since it was read, so that
// agents polling a list are answered without a database read or writing the JSON again. Versions come from
// TodoRepository::tasksVersion(); an answer stored under an older version than the newest seen is dropped.
// Thread-safe: answers are written on pool threads.
class TaskListAnswers {
 public:
  static constexpr std::size_t kMaxEntries = 64;
  // Larger answers are not kept: they are rare, and memory matters more than their speed.
  static constexpr std::size_t kMaxAnswerBytes = 8 * 1024 * 1024;

  // The answer stored for `key` under `version`, or null.
  [[nodiscard]] std::shared_ptr<const std::string> find(std::uint64_t version, const std::string& key);
  void store(std::uint64_t version, const std::string& key, std::shared_ptr<const std::string> answer);

 private:
  // Forgets everything read under an older version than `version`; false when `version` itself is old.
  bool advanceTo(std::uint64_t version);

  std::mutex mutex_;
  std::uint64_t version_ = 0;
  std::unordered_map<std::string, std::shared_ptr<const std::string>> answers_;
};

}  // namespace vellora
