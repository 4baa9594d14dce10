#pragma once

#include <QDateTime>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "core/database/rows/TodoStatusData.h"
#include "features/todo/data/TaskDraft.h"

namespace vellora {

// A model's answer that does not have the shape its schema promises (a field of the wrong type, an unknown day
// or priority word). The message names the field.
class ModelAnswerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The draft of one task object of a model's answer. The model only copies day words and clock fields; the dates
// are computed here against `now` (local time): a weekday is the next such day (today when it is today), a
// missing start hour takes the clock time of `defaultTime` (its date is ignored), hours and minutes out of range
// are clamped, an end clock at or before the start moves one day later, a remind clock lies on the start's date.
// The status is the first of `statuses` whose name equals "status" exactly, none when no name does. The draft
// never has a description. Throws ModelAnswerError when the object breaks the task schema's types.
[[nodiscard]] TaskDraft parseModelTask(const nlohmann::ordered_json& task, const std::vector<TodoStatusData>& statuses,
                                       const QDateTime& defaultTime,
                                       const QDateTime& now = QDateTime::currentDateTime());

}  // namespace vellora
