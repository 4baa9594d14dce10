#include "features/mcp/tools/TaskListAnswers.h"

namespace vellora {

bool TaskListAnswers::advanceTo(std::uint64_t version) {
  if (version < version_) return false;
  if (version > version_) {
    answers_.clear();
    version_ = version;
  }
  return true;
}

std::shared_ptr<const std::string> TaskListAnswers::find(std::uint64_t version, const std::string& key) {
  std::lock_guard lock(mutex_);
  if (!advanceTo(version)) return nullptr;
  const auto found = answers_.find(key);
  return found == answers_.end() ? nullptr : found->second;
}

void TaskListAnswers::store(std::uint64_t version, const std::string& key, std::shared_ptr<const std::string> answer) {
  if (!answer || answer->size() > kMaxAnswerBytes) return;
  std::lock_guard lock(mutex_);
  if (!advanceTo(version)) return;
  if (answers_.size() >= kMaxEntries) answers_.clear();
  answers_[key] = std::move(answer);
}

}  // namespace vellora
