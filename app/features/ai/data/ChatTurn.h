#pragma once

#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/database/rows/TodoStatusData.h"
#include "features/todo/data/TaskDraft.h"

namespace vellora {

// One structured answer of the assistant: a short reply and the tasks it proposes.
struct ChatTurn {
  QString reply;                 // trimmed
  std::vector<TaskDraft> tasks;  // in the order the model gave them
  bool linked = false;           // the tasks are steps of one plan, in order

  // The turn of a chat answer object: "reply" trimmed, "linked" false when absent or null, every element of
  // "tasks" through parseModelTask with `now` as both the default time and the clock. Throws ModelAnswerError
  // when the object breaks the chat schema's types.
  [[nodiscard]] static ChatTurn fromAnswer(const nlohmann::ordered_json& answer,
                                           const std::vector<TodoStatusData>& statuses, const QDateTime& now);

  friend bool operator==(const ChatTurn&, const ChatTurn&) = default;
};

}  // namespace vellora
