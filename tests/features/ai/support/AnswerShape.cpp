#include "AnswerShape.h"

#include <vector>

namespace vellora::test {

namespace {

using Json = nlohmann::ordered_json;

bool oneOf(const Json& value, const std::vector<std::string>& words) {
  if (!value.is_string()) return false;
  for (const std::string& word : words) {
    if (value.get<std::string>() == word) return true;
  }
  return false;
}

}  // namespace

std::string taskObjectProblems(const Json& task, const QStringList& statuses) {
  if (!task.is_object()) return "not an object";
  const std::vector<std::string> keys{
      "title",    "day",      "startHour", "startMinute",         "endHour",    "endMinute",   "durationMinutes",
      "priority", "isUrgent", "status",    "remindMinutesBefore", "remindHour", "remindMinute"};
  if (task.size() != keys.size()) return "has " + std::to_string(task.size()) + " fields";
  std::string problems;
  for (const std::string& key : keys) {
    if (!task.contains(key)) problems += "missing " + key + "; ";
  }
  if (!problems.empty()) return problems;
  if (!task["title"].is_string()) problems += "title; ";
  if (!oneOf(task["day"], {"today", "tomorrow", "day_after_tomorrow", "monday", "tuesday", "wednesday", "thursday",
                           "friday", "saturday", "sunday"})) {
    problems += "day; ";
  }
  for (const char* key : {"startHour", "startMinute", "endHour", "endMinute", "durationMinutes", "remindMinutesBefore",
                          "remindHour", "remindMinute"}) {
    if (!task[key].is_null() && !task[key].is_number_integer()) problems += std::string(key) + "; ";
  }
  if (!oneOf(task["priority"], {"low", "medium", "high"})) problems += "priority; ";
  if (!task["isUrgent"].is_boolean()) problems += "isUrgent; ";
  std::vector<std::string> names;
  for (const QString& name : statuses) names.push_back(name.toStdString());
  if (!task["status"].is_null() && !oneOf(task["status"], names)) problems += "status; ";
  return problems;
}

std::string chatAnswerProblems(const Json& answer, const QStringList& statuses) {
  if (!answer.is_object()) return "not an object";
  if (answer.size() != 3 || !answer.contains("reply") || !answer.contains("tasks") || !answer.contains("linked")) {
    return "fields are not reply, tasks, linked";
  }
  if (!answer["reply"].is_string()) return "reply";
  if (!answer["linked"].is_boolean()) return "linked";
  if (!answer["tasks"].is_array()) return "tasks";
  for (const Json& task : answer["tasks"]) {
    const std::string problems = taskObjectProblems(task, statuses);
    if (!problems.empty()) return "task: " + problems;
  }
  return {};
}

}  // namespace vellora::test
