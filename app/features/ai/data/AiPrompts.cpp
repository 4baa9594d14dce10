#include "features/ai/data/AiPrompts.h"

namespace vellora {

namespace {

using Json = nlohmann::ordered_json;

QString lines(std::initializer_list<const char*> items, bool lineFeedAfterLast) {
  QString text;
  bool first = true;
  for (const char* item : items) {
    if (!first) text += QLatin1Char('\n');
    text += QString::fromUtf8(item);
    first = false;
  }
  if (lineFeedAfterLast) text += QLatin1Char('\n');
  return text;
}

// Examples are two-line blocks separated by one empty line.
QString examples(std::initializer_list<std::pair<const char*, const char*>> items) {
  QString text = QStringLiteral("\n");
  bool first = true;
  for (const auto& [phrase, answer] : items) {
    if (!first) text += QStringLiteral("\n\n");
    text += QString::fromUtf8(phrase) + QLatin1Char('\n') + QString::fromUtf8(answer);
    first = false;
  }
  return text;
}

QString quotedNames(const QStringList& statusNames) {
  QStringList quoted;
  for (const QString& name : statusNames) {
    quoted.append(QString::fromStdString(
        Json(name.toStdString()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
  }
  return quoted.join(QStringLiteral(", "));
}

QString phrasePromptOpening() {
  return lines({"You turn a phrase into a todo task. Reply with JSON only.", "Conventions:"}, true);
}

QString chatPromptOpening() {
  return lines(
      {
          "You are the assistant inside a personal task tracker. Reply with JSON only.",
          "- reply: a short, friendly answer in the user's language, one to three sentences, no lists of tasks in "
          "it.",
          "- tasks: when the user asks to plan, add, create or break something down into tasks, one item per task; "
          "otherwise an empty array.",
          "- linked: true when the tasks are steps of one plan in order (a daily schedule, a routine, a checklist to "
          "do one after another), false for unrelated tasks.",
          "Each task follows these conventions:",
      },
      true);
}

QString phraseExamples() {
  return examples({
      {"Example: \"завтра в 9:30 встреча с командой\"",
       R"({"title":"Встреча с командой","day":"tomorrow","startHour":9,"startMinute":30,"endHour":null,"endMinute":null,"durationMinutes":null,"priority":"low","isUrgent":false,"status":null,"remindMinutesBefore":null,"remindHour":null,"remindMinute":null})"},
      {"Example: \"в пятницу с 14 до 16 подготовить отчёт, важно, напомни за час\"",
       R"({"title":"Подготовить отчёт","day":"friday","startHour":14,"startMinute":0,"endHour":16,"endMinute":0,"durationMinutes":null,"priority":"high","isUrgent":false,"status":null,"remindMinutesBefore":60,"remindHour":null,"remindMinute":null})"},
      {"Example: \"с часу до пяти писать код\"",
       R"({"title":"Писать код","day":"today","startHour":13,"startMinute":0,"endHour":17,"endMinute":0,"durationMinutes":null,"priority":"low","isUrgent":false,"status":null,"remindMinutesBefore":null,"remindHour":null,"remindMinute":null})"},
      {"Example: \"завтра на час созвон\"",
       R"({"title":"Созвон","day":"tomorrow","startHour":null,"startMinute":null,"endHour":null,"endMinute":null,"durationMinutes":60,"priority":"low","isUrgent":false,"status":null,"remindMinutesBefore":null,"remindHour":null,"remindMinute":null})"},
      {"Example: \"в 10 встреча с клиентом, напомни в 9:30\"",
       R"({"title":"Встреча с клиентом","day":"today","startHour":10,"startMinute":0,"endHour":null,"endMinute":null,"durationMinutes":null,"priority":"low","isUrgent":false,"status":null,"remindMinutesBefore":null,"remindHour":9,"remindMinute":30})"},
      {"Example: \"купить молоко\"",
       R"({"title":"Купить молоко","day":"today","startHour":null,"startMinute":null,"endHour":null,"endMinute":null,"durationMinutes":null,"priority":"low","isUrgent":false,"status":null,"remindMinutesBefore":null,"remindHour":null,"remindMinute":null})"},
  });
}

QString chatExamples() {
  return examples({
      {"Example: \"запланируй на завтра: утром зал, в 12 созвон с Петей на час, вечером купить продукты\"",
       R"({"reply":"Готово, вот три задачи на завтра. Проверьте и создайте.","linked":true,"tasks":[{"title":"Зал","day":"tomorrow","startHour":8,"startMinute":0,"endHour":null,"endMinute":null,"durationMinutes":60,"priority":"low","isUrgent":false,"status":null,"remindMinutesBefore":null,"remindHour":null,"remindMinute":null},{"title":"Созвон с Петей","day":"tomorrow","startHour":12,"startMinute":0,"endHour":null,"endMinute":null,"durationMinutes":60,"priority":"low","isUrgent":false,"status":null,"remindMinutesBefore":null,"remindHour":null,"remindMinute":null},{"title":"Купить продукты","day":"tomorrow","startHour":19,"startMinute":0,"endHour":null,"endMinute":null,"durationMinutes":null,"priority":"low","isUrgent":false,"status":null,"remindMinutesBefore":null,"remindHour":null,"remindMinute":null}]})"},
      {"Example: \"как дела?\"",
       R"({"reply":"Всё отлично, готов помочь с планами на день. Чем займёмся?","linked":false,"tasks":[]})"},
  });
}

Json nullableInteger() { return Json{{"type", Json::array({"integer", "null"})}}; }

}  // namespace

const QStringList& taskDayWords() {
  static const QStringList words{
      QStringLiteral("today"),    QStringLiteral("tomorrow"), QStringLiteral("day_after_tomorrow"),
      QStringLiteral("monday"),   QStringLiteral("tuesday"),  QStringLiteral("wednesday"),
      QStringLiteral("thursday"), QStringLiteral("friday"),   QStringLiteral("saturday"),
      QStringLiteral("sunday")};
  return words;
}

QString taskConventions() {
  return lines(
      {
          "- title: the action itself, short, with no dates or times in it.",
          "- description: optional details, otherwise empty.",
          "- priority: \"high\" only when the request says it is important; otherwise \"low\".",
          "- urgent: true only when the request says urgent.",
          "- start: defaults to now. End: defaults to one hour after the start; a stated end time wins over a stated "
          "duration.",
          "- status: the named column when one is given, otherwise the project's first column.",
          "- reminder: minutes before the start, or a clock time on the task's day; \"remind me\" with no time means "
          "at the start.",
          "- related tasks: steps of one plan (a schedule, a routine) are linked to each other in order.",
      },
      false);
}

QString taskFieldRules(const QStringList& statusNames) {
  const QString firstPart = lines(
      {
          "- title: the action itself, short, same language as the phrase, no dates or times.",
          "- day: \"today\" (сегодня, default), \"tomorrow\" (завтра), \"day_after_tomorrow\" (послезавтра),",
          "  or a weekday name if the phrase names one (понедельник = monday, вторник = tuesday,",
          "  среда = wednesday, четверг = thursday, пятница = friday, суббота = saturday, воскресенье = sunday).",
          "- startHour, startMinute: start time on a 24h clock, or null if no time is said.",
          "  Hours 1-7 without \"утра\"/\"ночи\" mean the afternoon: \"в 5\" = 17, \"с часу\" = 13.",
          "- endHour, endMinute: end time if the phrase says one (\"до пяти\" = 17), else null.",
          "  Copy the time as said, do not compute anything.",
          "- durationMinutes: length if said (\"на час\" = 60), else null.",
          "- priority: \"high\" only if the phrase says important / важно; otherwise \"low\".",
          "- isUrgent: true only if the phrase says urgent / срочно.",
          "- status: one of [",
      },
      false);
  const QString secondPart = lines(
      {
          "] only if the phrase names that status (for example \"в работе\" = in progress); else null.",
          "- remindMinutesBefore: \"напомни за 15 минут\" = 15, \"напомни за час\" = 60; a plain \"напомни\" / "
          "\"с уведомлением\" with no time = 0 (remind at the start); else null.",
          "- remindHour, remindMinute: only when the phrase names the clock time of the reminder itself "
          "(\"напомни в 9:30\", \"уведомление в 18:00\"); copy it, do not compute; else null.",
      },
      true);
  return firstPart + quotedNames(statusNames) + secondPart;
}

QString taskSystemPrompt(const QStringList& statusNames) {
  return phrasePromptOpening() + taskConventions() + QStringLiteral("\nFields:\n") + taskFieldRules(statusNames) +
         phraseExamples();
}

QString chatSystemPrompt(const QStringList& statusNames) {
  return chatPromptOpening() + taskConventions() + QStringLiteral("\nand these fields:\n") +
         taskFieldRules(statusNames) + chatExamples();
}

Json taskSchema(const QStringList& statusNames) {
  Json days = Json::array();
  for (const QString& day : taskDayWords()) days.push_back(day.toStdString());
  Json statuses = Json::array();
  for (const QString& name : statusNames) statuses.push_back(name.toStdString());
  statuses.push_back(nullptr);

  Json properties = Json::object();
  properties["title"] = Json{{"type", "string"}};
  properties["day"] = Json{{"type", "string"}, {"enum", days}};
  for (const char* key : {"startHour", "startMinute", "endHour", "endMinute", "durationMinutes"}) {
    properties[key] = nullableInteger();
  }
  properties["priority"] = Json{{"type", "string"}, {"enum", Json::array({"low", "medium", "high"})}};
  properties["isUrgent"] = Json{{"type", "boolean"}};
  properties["status"] = Json{{"enum", statuses}};
  for (const char* key : {"remindMinutesBefore", "remindHour", "remindMinute"}) properties[key] = nullableInteger();

  Json required = Json::array();
  for (const auto& item : properties.items()) required.push_back(item.key());

  Json schema = Json::object();
  schema["type"] = "object";
  schema["properties"] = properties;
  schema["required"] = required;
  schema["additionalProperties"] = false;
  return schema;
}

Json chatSchema(const QStringList& statusNames) {
  Json properties = Json::object();
  properties["reply"] = Json{{"type", "string"}};
  properties["tasks"] = Json{{"type", "array"}, {"items", taskSchema(statusNames)}};
  properties["linked"] = Json{{"type", "boolean"}};

  Json schema = Json::object();
  schema["type"] = "object";
  schema["properties"] = properties;
  schema["required"] = Json::array({"reply", "tasks", "linked"});
  schema["additionalProperties"] = false;
  return schema;
}

}  // namespace vellora
