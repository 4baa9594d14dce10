#include "features/ai/data/ChatTurn.h"

#include "features/ai/data/ModelTaskParser.h"

namespace vellora {

ChatTurn ChatTurn::fromAnswer(const nlohmann::ordered_json& answer, const std::vector<TodoStatusData>& statuses,
                              const QDateTime& now) {
  if (!answer.is_object()) throw ModelAnswerError("The model's answer is not a JSON object");
  const auto reply = answer.find("reply");
  if (reply == answer.end() || !reply->is_string()) {
    throw ModelAnswerError("The model's answer has a bad \"reply\": it must be a string");
  }
  ChatTurn turn;
  turn.reply = QString::fromStdString(reply->get<std::string>()).trimmed();
  if (const auto linked = answer.find("linked"); linked != answer.end() && !linked->is_null()) {
    if (!linked->is_boolean())
      throw ModelAnswerError("The model's answer has a bad \"linked\": it must be true or false");
    turn.linked = linked->get<bool>();
  }
  const auto tasks = answer.find("tasks");
  if (tasks == answer.end() || !tasks->is_array()) {
    throw ModelAnswerError("The model's answer has a bad \"tasks\": it must be an array");
  }
  turn.tasks.reserve(tasks->size());
  for (const nlohmann::ordered_json& task : *tasks) turn.tasks.push_back(parseModelTask(task, statuses, now, now));
  return turn;
}

}  // namespace vellora
