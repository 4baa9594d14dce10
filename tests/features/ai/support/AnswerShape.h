#pragma once

#include <QStringList>
#include <nlohmann/json.hpp>
#include <string>

namespace vellora::test {

// What is wrong with a task object or a chat answer against taskSchema / chatSchema of `statuses`, written
// independently of the schema code; empty when nothing is.
std::string taskObjectProblems(const nlohmann::ordered_json& task, const QStringList& statuses);
std::string chatAnswerProblems(const nlohmann::ordered_json& answer, const QStringList& statuses);

}  // namespace vellora::test
