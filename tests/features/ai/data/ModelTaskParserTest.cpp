#include <gtest/gtest.h>

#include "features/ai/data/ChatTurn.h"
#include "features/ai/data/ModelTaskParser.h"

using namespace vellora;
using std::chrono::minutes;

namespace {

using Json = nlohmann::ordered_json;

QDateTime at(int year, int month, int day, int hour = 0, int minute = 0) {
  return {QDate(year, month, day), QTime(hour, minute), Qt::LocalTime};
}

// A Monday, a Tuesday, a Thursday before a 31st, the last day of a year.
const QDateTime kMonday = at(2026, 6, 15, 10, 17);
const QDateTime kTuesday = at(2026, 6, 16, 8);
const QDateTime kThirtieth = at(2026, 7, 30, 21);
const QDateTime kNewYearsEve = at(2026, 12, 31, 23, 30);
const QDateTime kOnePm = at(2001, 2, 3, 13);

// The answer to "купить молоко": every field present, nothing said.
Json blankTask() {
  return Json::parse(
      R"({"title":"Купить молоко","day":"today","startHour":null,"startMinute":null,"endHour":null,"endMinute":null,)"
      R"("durationMinutes":null,"priority":"low","isUrgent":false,"status":null,"remindMinutesBefore":null,)"
      R"("remindHour":null,"remindMinute":null})");
}

Json task(const Json& changes) {
  Json result = blankTask();
  for (const auto& item : changes.items()) result[item.key()] = item.value();
  return result;
}

TodoStatusData status(std::int64_t id, const char* name) {
  TodoStatusData row;
  row.id = id;
  row.name = QString::fromUtf8(name);
  return row;
}

const std::vector<TodoStatusData> kStatuses{status(4, "Pending"), status(5, "In Progress"), status(6, "In Progress"),
                                            status(7, "Completed")};

struct TimesCase {
  const char* name;
  Json changes;
  QDateTime now;
  QDateTime start;
  QDateTime end;
};

struct LeadCase {
  const char* name;
  Json changes;
  std::optional<minutes> lead;
};

}  // namespace

TEST(ModelTaskParserTest, DaysClocksAndEnds) {
  const TimesCase cases[] = {
      {"today at the default clock", {}, kMonday, at(2026, 6, 15, 13), at(2026, 6, 15, 14)},
      {"tomorrow", {{"day", "tomorrow"}}, kMonday, at(2026, 6, 16, 13), at(2026, 6, 16, 14)},
      {"tomorrow on the last day of the year",
       {{"day", "tomorrow"}},
       kNewYearsEve,
       at(2027, 1, 1, 13),
       at(2027, 1, 1, 14)},
      {"day after tomorrow on the 30th of a 31-day month",
       {{"day", "day_after_tomorrow"}},
       kThirtieth,
       at(2026, 8, 1, 13),
       at(2026, 8, 1, 14)},
      {"monday on a monday is today", {{"day", "monday"}}, kMonday, at(2026, 6, 15, 13), at(2026, 6, 15, 14)},
      {"monday on a tuesday is six days on", {{"day", "monday"}}, kTuesday, at(2026, 6, 22, 13), at(2026, 6, 22, 14)},
      {"sunday from a monday", {{"day", "sunday"}}, kMonday, at(2026, 6, 21, 13), at(2026, 6, 21, 14)},
      {"friday from a thursday before the 31st",
       {{"day", "friday"}},
       kThirtieth,
       at(2026, 7, 31, 13),
       at(2026, 7, 31, 14)},
      {"saturday from new year's eve", {{"day", "saturday"}}, kNewYearsEve, at(2027, 1, 2, 13), at(2027, 1, 2, 14)},
      {"a stated start",
       {{"startHour", 9}, {"startMinute", 30}},
       kMonday,
       at(2026, 6, 15, 9, 30),
       at(2026, 6, 15, 10, 30)},
      {"a start hour alone is on the hour", {{"startHour", 17}}, kMonday, at(2026, 6, 15, 17), at(2026, 6, 15, 18)},
      {"hours and minutes past the clock are clamped",
       {{"startHour", 25}, {"startMinute", 75}},
       kMonday,
       at(2026, 6, 15, 23, 59),
       at(2026, 6, 16, 0, 59)},
      {"negative hours are clamped", {{"startHour", -3}}, kMonday, at(2026, 6, 15), at(2026, 6, 15, 1)},
      {"numbers far past 64 bits are clamped",
       {{"startHour", 18446744073709551615ULL}, {"startMinute", -99999}},
       kMonday,
       at(2026, 6, 15, 23),
       at(2026, 6, 16, 0)},
      {"a minute without an hour is ignored", {{"startMinute", 30}}, kMonday, at(2026, 6, 15, 13), at(2026, 6, 15, 14)},
      {"an end clock after the start",
       {{"startHour", 14}, {"endHour", 16}, {"endMinute", 45}},
       kMonday,
       at(2026, 6, 15, 14),
       at(2026, 6, 15, 16, 45)},
      {"an end clock before the start is the next day",
       {{"startHour", 23}, {"endHour", 1}},
       kMonday,
       at(2026, 6, 15, 23),
       at(2026, 6, 16, 1)},
      {"an end clock equal to the start is the next day",
       {{"startHour", 9}, {"endHour", 9}, {"endMinute", 0}},
       kMonday,
       at(2026, 6, 15, 9),
       at(2026, 6, 16, 9)},
      {"an end clock wins over a duration",
       {{"startHour", 9}, {"endHour", 10}, {"durationMinutes", 300}},
       kMonday,
       at(2026, 6, 15, 9),
       at(2026, 6, 15, 10)},
      {"a duration", {{"startHour", 9}, {"durationMinutes", 90}}, kMonday, at(2026, 6, 15, 9), at(2026, 6, 15, 10, 30)},
      {"a zero duration is one hour",
       {{"startHour", 9}, {"durationMinutes", 0}},
       kMonday,
       at(2026, 6, 15, 9),
       at(2026, 6, 15, 10)},
      {"a negative duration is one hour",
       {{"startHour", 9}, {"durationMinutes", -30}},
       kMonday,
       at(2026, 6, 15, 9),
       at(2026, 6, 15, 10)},
  };
  for (const TimesCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TaskDraft draft = parseModelTask(task(c.changes), kStatuses, kOnePm, c.now);
    EXPECT_EQ(draft.startedAt(), c.start);
    EXPECT_EQ(draft.completedAt(), c.end);
    EXPECT_EQ(draft.startedAt().timeSpec(), Qt::LocalTime);
  }
}

TEST(ModelTaskParserTest, TheDefaultTimeGivesOnlyItsClockToTheMinute) {
  const QDateTime defaultTime(QDate(1999, 1, 1), QTime(8, 45, 59, 999), Qt::LocalTime);
  const TaskDraft draft = parseModelTask(task({{"day", "tomorrow"}}), kStatuses, defaultTime, kMonday);
  EXPECT_EQ(draft.startedAt(), at(2026, 6, 16, 8, 45));
}

TEST(ModelTaskParserTest, AClockTimeThatTheSpringForwardSkipsMovesPastTheGap) {
  // Berlin skips 02:00 to 03:00 on 29 March 2026.
  const TaskDraft draft = parseModelTask(
      task({{"day", "tomorrow"}, {"startHour", 2}, {"startMinute", 30}, {"remindHour", 2}, {"remindMinute", 45}}),
      kStatuses, kOnePm, at(2026, 3, 28, 12));
  EXPECT_EQ(draft.startedAt(), at(2026, 3, 29, 3, 30));
  EXPECT_EQ(draft.completedAt(), at(2026, 3, 29, 4, 30));
  EXPECT_EQ(draft.notifyBefore(), minutes(0));  // 02:45 is 03:45, after the start
}

TEST(ModelTaskParserTest, AnAbsurdDurationStillGivesAValidEnd) {
  const TaskDraft draft = parseModelTask(task({{"durationMinutes", 9999999999999999LL}}), kStatuses, kOnePm, kMonday);
  EXPECT_TRUE(draft.completedAt().isValid());
  EXPECT_GT(draft.completedAt(), draft.startedAt());
  const TaskDraft backwards =
      parseModelTask(task({{"durationMinutes", -9999999999999999LL}}), kStatuses, kOnePm, kMonday);
  EXPECT_EQ(backwards.completedAt(), at(2026, 6, 15, 14));
}

TEST(ModelTaskParserTest, Reminders) {
  const LeadCase cases[] = {
      {"nothing said", {}, std::nullopt},
      {"minutes before", {{"remindMinutesBefore", 15}}, minutes(15)},
      {"zero minutes is at the start", {{"remindMinutesBefore", 0}}, minutes(0)},
      {"negative minutes are no reminder", {{"remindMinutesBefore", -5}}, std::nullopt},
      {"a clock before the start", {{"startHour", 10}, {"remindHour", 9}, {"remindMinute", 30}}, minutes(30)},
      {"a clock after the start is at the start", {{"startHour", 10}, {"remindHour", 11}}, minutes(0)},
      {"a clock wins over minutes", {{"startHour", 10}, {"remindHour", 8}, {"remindMinutesBefore", 5}}, minutes(120)},
      {"a clock lies on the start's day", {{"day", "tomorrow"}, {"startHour", 0}, {"remindHour", 23}}, minutes(0)},
      {"a clamped clock",
       {{"startHour", 23}, {"startMinute", 59}, {"remindHour", 30}, {"remindMinute", -1}},
       minutes(59)},
  };
  for (const LeadCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parseModelTask(task(c.changes), kStatuses, kOnePm, kMonday).notifyBefore(), c.lead);
  }
}

TEST(ModelTaskParserTest, TitlePriorityUrgencyAndStatus) {
  const TaskDraft plain = parseModelTask(blankTask(), kStatuses, kOnePm, kMonday);
  EXPECT_EQ(plain.title(), QStringLiteral("Купить молоко"));
  EXPECT_EQ(plain.description(), std::nullopt);
  EXPECT_EQ(plain.priority(), TodoPriority::low);
  EXPECT_FALSE(plain.isUrgent());
  EXPECT_EQ(plain.statusId(), std::nullopt);

  const TaskDraft marked = parseModelTask(task({{"priority", "high"}, {"isUrgent", true}, {"status", "Completed"}}),
                                          kStatuses, kOnePm, kMonday);
  EXPECT_EQ(marked.priority(), TodoPriority::high);
  EXPECT_TRUE(marked.isUrgent());
  EXPECT_EQ(marked.statusId(), 7);
  EXPECT_EQ(parseModelTask(task({{"priority", "medium"}}), kStatuses, kOnePm, kMonday).priority(),
            TodoPriority::medium);

  const std::pair<Json, std::optional<std::int64_t>> statuses[] = {
      {"In Progress", 5},  // the first of two statuses with that name
      {"in progress", std::nullopt},
      {"Archived", std::nullopt},
      {nullptr, std::nullopt},
  };
  for (const auto& [status, id] : statuses) {
    SCOPED_TRACE(status.dump());
    EXPECT_EQ(parseModelTask(task({{"status", status}}), kStatuses, kOnePm, kMonday).statusId(), id);
  }
  EXPECT_EQ(parseModelTask(task({{"status", "Pending"}}), {}, kOnePm, kMonday).statusId(), std::nullopt);
}

TEST(ModelTaskParserTest, AnswersThatBreakTheSchemaAreClearErrors) {
  const std::pair<Json, const char*> cases[] = {
      {task({{"title", 5}}), "\"title\""},
      {task({{"day", "someday"}}), "\"day\""},
      {task({{"day", nullptr}}), "\"day\""},
      {task({{"priority", "Low"}}), "\"priority\""},
      {task({{"priority", "urgent"}}), "\"priority\""},
      {task({{"isUrgent", "true"}}), "\"isUrgent\""},
      {task({{"startHour", 9.5}}), "\"startHour\""},
      {task({{"endMinute", "30"}}), "\"endMinute\""},
      {task({{"remindMinutesBefore", true}}), "\"remindMinutesBefore\""},
      {Json::array(), "not a JSON object"},
  };
  for (const auto& [answer, field] : cases) {
    SCOPED_TRACE(answer.dump());
    try {
      (void)parseModelTask(answer, kStatuses, kOnePm, kMonday);
      ADD_FAILURE() << "no error";
    } catch (const ModelAnswerError& error) {
      EXPECT_NE(std::string(error.what()).find(field), std::string::npos) << error.what();
    }
  }
  Json missingTitle = blankTask();
  missingTitle.erase("title");
  EXPECT_THROW((void)parseModelTask(missingTitle, kStatuses, kOnePm, kMonday), ModelAnswerError);
}

TEST(ChatTurnTest, AnswerToTurn) {
  const Json answer{{"reply", "  Готово, вот две задачи.\n"},
                    {"tasks", Json::array({task({{"title", "Зал"}, {"day", "tomorrow"}, {"startHour", 8}}),
                                           task({{"title", "Созвон"}, {"status", "Pending"}})})},
                    {"linked", true}};
  const ChatTurn turn = ChatTurn::fromAnswer(answer, kStatuses, kMonday);
  EXPECT_EQ(turn.reply, QStringLiteral("Готово, вот две задачи."));
  EXPECT_TRUE(turn.linked);
  ASSERT_EQ(turn.tasks.size(), 2U);
  EXPECT_EQ(turn.tasks[0].title(), QStringLiteral("Зал"));
  EXPECT_EQ(turn.tasks[0].startedAt(), at(2026, 6, 16, 8));
  // Without a stated start a proposal starts at the answer's time, to the minute.
  EXPECT_EQ(turn.tasks[1].startedAt(), at(2026, 6, 15, 10, 17));
  EXPECT_EQ(turn.tasks[1].statusId(), 4);

  Json quiet{{"reply", "Всё отлично"}, {"tasks", Json::array()}};
  for (const bool withNull : {false, true}) {
    SCOPED_TRACE(withNull ? "linked null" : "linked absent");
    if (withNull) quiet["linked"] = nullptr;
    const ChatTurn small = ChatTurn::fromAnswer(quiet, kStatuses, kMonday);
    EXPECT_FALSE(small.linked);
    EXPECT_TRUE(small.tasks.empty());
  }
}

TEST(ChatTurnTest, AnswersThatBreakTheSchemaAreClearErrors) {
  const Json cases[] = {
      Json{{"tasks", Json::array()}, {"linked", false}},
      Json{{"reply", 1}, {"tasks", Json::array()}},
      Json{{"reply", "ok"}, {"tasks", "none"}},
      Json{{"reply", "ok"}, {"tasks", Json::array()}, {"linked", "yes"}},
      Json{{"reply", "ok"}, {"tasks", Json::array({task({{"day", "later"}})})}},
      Json::array(),
  };
  for (const Json& answer : cases) {
    SCOPED_TRACE(answer.dump());
    EXPECT_THROW((void)ChatTurn::fromAnswer(answer, kStatuses, kMonday), ModelAnswerError);
  }
}
