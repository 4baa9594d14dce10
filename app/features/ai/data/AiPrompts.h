#pragma once

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

namespace vellora {

// The prompts and JSON schemas that turn a phrase or a chat into task fields. Every operation takes the active
// project's status names in the project's order (names may repeat; the list may be empty). Status names are
// user data: they enter the prompts as JSON string literals, so a quote in a name cannot change the rules.

// System prompt of phrase parsing: conventions, field rules, six worked examples.
[[nodiscard]] QString taskSystemPrompt(const QStringList& statusNames);
// System prompt of the assistant's task mode: reply rules, conventions, field rules, two worked examples.
[[nodiscard]] QString chatSystemPrompt(const QStringList& statusNames);
// The field rules shared by both prompts.
[[nodiscard]] QString taskFieldRules(const QStringList& statusNames);
// The convention lines shared by both prompts and the description of the MCP tool that creates a task
// (no line feed after the last line).
[[nodiscard]] QString taskConventions();

// JSON schema of one task object: thirteen required fields, nothing else.
[[nodiscard]] nlohmann::ordered_json taskSchema(const QStringList& statusNames);
// JSON schema of a chat answer: "reply", "tasks" (task objects) and "linked".
[[nodiscard]] nlohmann::ordered_json chatSchema(const QStringList& statusNames);

// The day words a task object may carry, in schema order ("today" is position 0).
[[nodiscard]] const QStringList& taskDayWords();

}  // namespace vellora
