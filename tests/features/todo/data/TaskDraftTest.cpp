#include <gtest/gtest.h>

#include <QTimeZone>

#include "features/todo/data/TaskDraft.h"

namespace vellora {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;
using Json = nlohmann::ordered_json;

QDateTime local(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
}

TaskDraft draft(std::optional<std::int64_t> statusId = std::nullopt, std::optional<milliseconds> lead = std::nullopt) {
  return TaskDraft("Write report", std::nullopt, local(2025, 3, 7, 9, 30), local(2025, 3, 7, 10, 30),
                   TodoPriority::medium, false, statusId, lead);
}

struct EndCase {
  const char* name;
  QDateTime start;
  std::optional<milliseconds> duration;
  std::optional<QDateTime> end;
  QDateTime expected;
};

TEST(TaskDraftTest, EndFollowsFromStartDurationAndEnd) {
  const QDateTime nine = local(2025, 5, 3, 9, 0);
  const EndCase cases[] = {
      {"end equal to start moves a day on", nine, std::nullopt, nine, local(2025, 5, 4, 9, 0)},
      {"end a minute after start stays", nine, std::nullopt, local(2025, 5, 3, 9, 1), local(2025, 5, 3, 9, 1)},
      {"end before start on the same day moves to the next day", local(2025, 5, 3, 23, 0), std::nullopt,
       local(2025, 5, 3, 1, 0), local(2025, 5, 4, 1, 0)},
      {"end more than a day before moves only once", nine, std::nullopt, local(2025, 5, 1, 8, 0),
       local(2025, 5, 2, 8, 0)},
      {"a given end wins over a duration", nine, minutes(15), local(2025, 5, 3, 11, 0), local(2025, 5, 3, 11, 0)},
      {"a positive duration is added", nine, minutes(90), std::nullopt, local(2025, 5, 3, 10, 30)},
      {"a zero duration gives one hour", nine, milliseconds(0), std::nullopt, local(2025, 5, 3, 10, 0)},
      {"a negative duration gives one hour", nine, minutes(-30), std::nullopt, local(2025, 5, 3, 10, 0)},
      {"no duration gives one hour", nine, std::nullopt, std::nullopt, local(2025, 5, 3, 10, 0)},
      // Europe/Berlin springs forward at 02:00 on 30 March 2025: one hour of time is two hours on the clock.
      {"the hour is exact across the clock change", local(2025, 3, 30, 1, 30), std::nullopt, std::nullopt,
       local(2025, 3, 30, 3, 30)},
      {"the day is exact across the clock change", local(2025, 3, 29, 12, 0), std::nullopt, local(2025, 3, 29, 12, 0),
       local(2025, 3, 30, 13, 0)},
  };
  for (const EndCase& c : cases) {
    EXPECT_EQ(TaskDraft::endFor(c.start, c.duration, c.end), c.expected) << c.name;
  }
}

struct ReminderCase {
  const char* name;
  std::optional<QDateTime> reminder;
  std::optional<std::int64_t> minutesBefore;
  std::optional<milliseconds> expected;
};

TEST(TaskDraftTest, ReminderLeadFollowsFromTimeOrMinutes) {
  const QDateTime start = local(2025, 5, 3, 10, 0);
  const ReminderCase cases[] = {
      {"a reminder before the start gives the gap", local(2025, 5, 3, 9, 45), std::nullopt, minutes(15)},
      {"a reminder after the start gives zero", local(2025, 5, 3, 10, 10), std::nullopt, milliseconds(0)},
      {"a reminder time wins over minutes", local(2025, 5, 3, 9, 0), 5, hours(1)},
      {"minutes give the lead", std::nullopt, 30, minutes(30)},
      {"zero minutes remind at the start", std::nullopt, 0, milliseconds(0)},
      {"negative minutes give no reminder", std::nullopt, -5, std::nullopt},
      {"nothing gives no reminder", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const ReminderCase& c : cases) {
    EXPECT_EQ(TaskDraft::reminderFor(start, c.reminder, c.minutesBefore), c.expected) << c.name;
  }
}

TEST(TaskDraftTest, JsonHasEveryKeyInStoredOrder) {
  const Json json = draft().toJson();
  EXPECT_EQ(json.dump(),
            R"({"title":"Write report","description":null,"startedAt":"2025-03-07T09:30:00.000",)"
            R"("completedAt":"2025-03-07T10:30:00.000","priority":"medium","isUrgent":false,"statusId":null,)"
            R"("notifyBeforeMinutes":null})");

  const TaskDraft full("Call", QStringLiteral("Ask about the invoice"), local(2025, 3, 7, 9, 30, 5, 42),
                       local(2025, 3, 7, 10, 0), TodoPriority::high, true, 4, minutes(10));
  const Json fullJson = full.toJson();
  EXPECT_EQ(fullJson["description"], "Ask about the invoice");
  EXPECT_EQ(fullJson["startedAt"], "2025-03-07T09:30:05.042");
  EXPECT_EQ(fullJson["isUrgent"], true);
  EXPECT_EQ(fullJson["statusId"], 4);
  EXPECT_EQ(fullJson["notifyBeforeMinutes"], 10);
}

TEST(TaskDraftTest, LeadIsWrittenInWholeMinutesTowardZero) {
  const std::pair<milliseconds, std::int64_t> cases[] = {
      {seconds(90), 1}, {milliseconds(0), 0}, {seconds(59), 0}, {seconds(-90), -1}, {hours(2), 120}};
  for (const auto& [lead, expectedMinutes] : cases) {
    const Json value = draft(std::nullopt, lead).toJson()["notifyBeforeMinutes"];
    ASSERT_TRUE(value.is_number_integer()) << lead.count();
    EXPECT_EQ(value.get<std::int64_t>(), expectedMinutes) << lead.count();
  }
}

TEST(TaskDraftTest, DateTimeTextMarksUtcAndWidensLongYears) {
  const std::pair<QDateTime, const char*> cases[] = {
      {local(2025, 3, 7, 9, 30), "2025-03-07T09:30:00.000"},
      {QDateTime(QDate(2025, 3, 7), QTime(8, 30), Qt::UTC), "2025-03-07T08:30:00.000Z"},
      {QDateTime(QDate(2025, 3, 7), QTime(10, 30), QTimeZone(7200)), "2025-03-07T08:30:00.000Z"},
      {local(12345, 1, 2, 3, 4, 5), "+012345-01-02T03:04:05.000"},
      {local(987, 6, 5, 4, 3, 2), "0987-06-05T04:03:02.000"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(draftDateTimeText(value), QString::fromLatin1(text)) << text;
}

TEST(TaskDraftTest, StoredFormReadsBackTheSameDraft) {
  const TaskDraft drafts[] = {
      draft(),
      TaskDraft("Call", QStringLiteral("Über das Angebot sprechen"), local(2025, 10, 26, 2, 30, 0, 250),
                local(2025, 10, 26, 4, 0), TodoPriority::high, true, 12, minutes(45)),
      TaskDraft("Utc", std::nullopt, QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC),
                QDateTime(QDate(2025, 1, 1), QTime(1, 0), Qt::UTC), TodoPriority::low, false, 0, milliseconds(0)),
  };
  for (const TaskDraft& original : drafts) {
    const TaskDraft copy = TaskDraft::fromStored(Json::parse(original.toJson().dump()));
    EXPECT_EQ(copy, original) << original.toJson().dump();
    EXPECT_EQ(copy.startedAt().timeSpec(), original.startedAt().timeSpec());
  }
  // The lead is cut to whole minutes on the way.
  EXPECT_EQ(TaskDraft::fromStored(draft(std::nullopt, seconds(150)).toJson()).notifyBefore(), minutes(2));
}

TEST(TaskDraftTest, StoredFormLeavesOptionalKeysOut) {
  const TaskDraft read = TaskDraft::fromStored(Json::parse(
      R"({"title":"T","startedAt":"2025-03-07 09:30","completedAt":"20250307T103000Z","priority":"low","isUrgent":true})"));
  EXPECT_EQ(read.description(), std::nullopt);
  EXPECT_EQ(read.statusId(), std::nullopt);
  EXPECT_EQ(read.notifyBefore(), std::nullopt);
  EXPECT_EQ(read.startedAt(), local(2025, 3, 7, 9, 30));
  EXPECT_EQ(read.startedAt().timeSpec(), Qt::LocalTime);
  EXPECT_EQ(read.completedAt(), QDateTime(QDate(2025, 3, 7), QTime(10, 30), Qt::UTC));
  EXPECT_EQ(read.completedAt().timeSpec(), Qt::UTC);
}

TEST(TaskDraftTest, OffsetTextGivesTheUtcInstant) {
  const std::pair<const char*, QDateTime> cases[] = {
      {"2025-03-07T09:30:00+02:00", QDateTime(QDate(2025, 3, 7), QTime(7, 30), Qt::UTC)},
      {"2025-03-07T09:30:00.5-0130", QDateTime(QDate(2025, 3, 7), QTime(11, 0, 0, 500), Qt::UTC)},
      {"2025-03-07T09:30:00.123456z", QDateTime(QDate(2025, 3, 7), QTime(9, 30, 0, 123), Qt::UTC)},
      {"-0001-01-01T00:00:00.000Z", QDateTime(QDate(-2, 1, 1), QTime(0, 0), Qt::UTC)},
  };
  for (const auto& [text, expected] : cases) {
    const std::optional<QDateTime> value = parseDraftDateTime(QString::fromLatin1(text));
    ASSERT_TRUE(value) << text;
    EXPECT_EQ(*value, expected) << text;
    EXPECT_EQ(value->timeSpec(), Qt::UTC) << text;
  }
}

TEST(TaskDraftTest, MalformedStoredFormThrows) {
  const Json valid = draft(3, minutes(5)).toJson();
  const std::pair<const char*, Json> changes[] = {
      {"title", nullptr},
      {"title", 5},
      {"description", 5},
      {"startedAt", "tomorrow"},
      {"startedAt", "2025-13-01T00:00:00.000"},
      {"completedAt", "2025-02-30T00:00:00.000"},
      {"completedAt", 1741339800},
      {"priority", "High"},
      {"priority", 1},
      {"isUrgent", "true"},
      {"isUrgent", 1},
      {"statusId", 2.5},
      {"statusId", "2"},
      {"statusId", 18446744073709551615ULL},
      {"notifyBeforeMinutes", "5"},
      {"notifyBeforeMinutes", 1.5},
      {"notifyBeforeMinutes", 9223372036854775807LL},
  };
  for (const auto& [key, value] : changes) {
    Json broken = valid;
    broken[key] = value;
    EXPECT_THROW((void)TaskDraft::fromStored(broken), std::invalid_argument) << key << " = " << value.dump();
  }
  for (const char* required : {"title", "startedAt", "completedAt", "priority", "isUrgent"}) {
    Json missing = valid;
    missing.erase(required);
    EXPECT_THROW((void)TaskDraft::fromStored(missing), std::invalid_argument) << required;
  }
  EXPECT_THROW((void)TaskDraft::fromStored(Json::array()), std::invalid_argument);
}

TEST(TaskDraftTest, DefaultStatusFillsOnlyAMissingStatus) {
  const std::tuple<const char*, std::optional<std::int64_t>, std::optional<std::int64_t>, std::optional<std::int64_t>>
      cases[] = {
          {"own status stays", 2, 5, 2},
          {"missing status takes the default", std::nullopt, 5, 5},
          {"no default leaves it missing", std::nullopt, std::nullopt, std::nullopt},
      };
  for (const auto& [name, own, fallback, expected] : cases) {
    EXPECT_EQ(draft(own).withDefaultStatus(fallback).statusId(), expected) << name;
  }
  EXPECT_EQ(draft(2).copyWith(7).statusId(), 7);
  EXPECT_EQ(draft(2).copyWith(std::nullopt).statusId(), 2);
  EXPECT_EQ(draft(2, minutes(5)).copyWith(7),
            TaskDraft("Write report", std::nullopt, local(2025, 3, 7, 9, 30), local(2025, 3, 7, 10, 30),
                      TodoPriority::medium, false, 7, minutes(5)));
}

TEST(TaskDraftTest, CreateParamsCarryTheDraftWithProjectAndRelations) {
  const TaskDraft source("Call", QStringLiteral("About it"), local(2025, 3, 7, 9, 30), local(2025, 3, 7, 10, 0),
                         TodoPriority::high, true, 4, minutes(10));
  const CreateTodoParams expected{.title = "Call",
                                  .description = QStringLiteral("About it"),
                                  .startedAt = local(2025, 3, 7, 9, 30),
                                  .completedAt = local(2025, 3, 7, 10, 0),
                                  .notifyBefore = minutes(10),
                                  .priority = TodoPriority::high,
                                  .isUrgent = true,
                                  .statusId = 4,
                                  .projectId = 2,
                                  .relatedTodoIds = {8, 3}};
  EXPECT_EQ(source.toCreateParams(2, {8, 3}), expected);
  EXPECT_EQ(source.toCreateParams(std::nullopt, {}).projectId, std::nullopt);
}

}  // namespace
}  // namespace vellora
