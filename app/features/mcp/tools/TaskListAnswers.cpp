#include "features/mcp/tools/TaskListAnswers.h"

#include "features/mcp/protocol/JsonRpc.h"

namespace vellora {

std::optional<McpToolResult> TaskListAnswers::find(std::uint64_t version, const std::string& key) const {
  std::lock_guard lock(mutex_);
  const auto it = answers_.find(key);
  if (it == answers_.end() || it->second.version != version) return std::nullopt;
  McpToolResult answer;
  answer.afterId = it->second.afterId;  // shared, not copied
  return answer;
}

void TaskListAnswers::store(std::uint64_t version, const std::string& key, McpToolResult& answer) {
  if (answer.isError || !answer.reason.empty()) return;
  // Written here, before the lock: also the answer that is too large to keep is then sent without being
  // escaped again on the endpoint's thread.
  answer.afterId = JsonRpc::textResultAfterId(answer.text, false);
  answer.text = std::string();
  const QByteArray afterId = answer.afterId;
  const auto bytes = static_cast<std::size_t>(afterId.size());
  if (bytes > kMaxAnswerBytes) return;
  std::lock_guard lock(mutex_);
  const auto it = answers_.find(key);
  if (it != answers_.end()) {
    if (it->second.version > version) return;
    keptBytes_ -= static_cast<std::size_t>(it->second.afterId.size());
    answers_.erase(it);
  }
  while (!answers_.empty() && (answers_.size() >= kMaxEntries || keptBytes_ + bytes > kMaxKeptBytes)) {
    keptBytes_ -= static_cast<std::size_t>(answers_.begin()->second.afterId.size());
    answers_.erase(answers_.begin());
  }
  keptBytes_ += bytes;
  answers_.emplace(key, Kept{version, afterId});
}

std::size_t TaskListAnswers::keptBytes() const {
  std::lock_guard lock(mutex_);
  return keptBytes_;
}

}  // namespace vellora
