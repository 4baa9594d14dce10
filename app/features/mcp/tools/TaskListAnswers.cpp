#include "features/mcp/tools/TaskListAnswers.h"

#include "features/mcp/protocol/JsonText.h"

namespace vellora {

std::optional<McpToolResult> TaskListAnswers::find(std::uint64_t version, const std::string& key) {
  std::shared_ptr<const McpToolResult> found;
  {
    std::lock_guard lock(mutex_);
    const auto it = answers_.find(key);
    if (it == answers_.end() || it->second.version != version) return std::nullopt;
    found = it->second.answer;
  }
  return *found;  // copied outside the lock: a long text takes a while
}

void TaskListAnswers::store(std::uint64_t version, const std::string& key, McpToolResult& answer) {
  if (answer.isError || answer.text.size() > kMaxAnswerBytes) return;
  // Quoted before the lock, and only for an answer that may be kept.
  auto quoted = std::make_shared<std::string>();
  quoted->reserve(answer.text.size() + answer.text.size() / 8 + 2);
  JsonText::appendString(*quoted, answer.text);
  answer.quotedText = std::move(quoted);
  auto kept = std::make_shared<const McpToolResult>(answer);
  std::lock_guard lock(mutex_);
  const auto it = answers_.find(key);
  if (it != answers_.end()) {
    if (it->second.version > version) return;
    it->second = {version, std::move(kept)};
    return;
  }
  if (answers_.size() >= kMaxEntries) answers_.clear();
  answers_.emplace(key, Kept{version, std::move(kept)});
}

}  // namespace vellora
