#include "features/ai/data/ModelTaskParser.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "features/ai/data/AiPrompts.h"

namespace vellora {

namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void fail(const char* key, const char* problem) {
  throw ModelAnswerError(std::string("The model's task has a bad \"") + key + "\": " + problem);
}

const Json* member(const Json& task, const char* key) {
  const auto it = task.find(key);
  return it == task.end() ? nullptr : &*it;
}

std::string requiredString(const Json& task, const char* key) {
  const Json* value = member(task, key);
  if (value == nullptr || !value->is_string()) fail(key, "it must be a string");
  return value->get<std::string>();
}

// An integer or none (null or missing). Values past the 64-bit range saturate: they are clamped later anyway.
std::optional<std::int64_t> optionalInteger(const Json& task, const char* key) {
  const Json* value = member(task, key);
  if (value == nullptr || value->is_null()) return std::nullopt;
  if (!value->is_number_integer()) fail(key, "it must be an integer or null");
  if (value->is_number_unsigned()) {
    return static_cast<std::int64_t>(
        std::min<std::uint64_t>(value->get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()));
  }
  return value->get<std::int64_t>();
}

int clamped(std::int64_t value, int high) { return static_cast<int>(std::clamp<std::int64_t>(value, 0, high)); }

// The clock time of an hour and minute pair; none when the hour is none. A missing minute is 0.
std::optional<QTime> clockOf(const Json& task, const char* hourKey, const char* minuteKey) {
  const std::optional<std::int64_t> hour = optionalInteger(task, hourKey);
  const std::optional<std::int64_t> minute = optionalInteger(task, minuteKey);
  if (!hour) return std::nullopt;
  return QTime(clamped(*hour, 23), clamped(minute.value_or(0), 59));
}

// Days from today: 0 to 2 for the three day words, 0 to 6 for the next such weekday (Monday = 1 ... Sunday = 7).
int dayOffset(const QString& day, const QDate& today) {
  const qsizetype position = taskDayWords().indexOf(day);
  if (position < 0) fail("day", "it is not one of the day words");
  if (position <= 2) return static_cast<int>(position);
  return static_cast<int>(((position - 2 - today.dayOfWeek()) % 7 + 7) % 7);
}

// The local date-time of a clock time on a day. A clock time that a daylight-saving change skips has no local
// date-time of its own; it is taken as that long after the start of the day, which lands just past the gap
// (02:30 on a night that jumps from 02:00 to 03:00 becomes 03:30).
QDateTime localAt(const QDate& date, const QTime& time) {
  QDateTime value(date, time, Qt::LocalTime);
  if (value.isValid()) return value;
  return date.startOfDay(Qt::LocalTime).addSecs(QTime(0, 0).secsTo(time));
}

}  // namespace

TaskDraft parseModelTask(const Json& task, const std::vector<TodoStatusData>& statuses, const QDateTime& defaultTime,
                         const QDateTime& now) {
  if (!task.is_object()) throw ModelAnswerError("The model's task is not a JSON object");
  const QDate today = now.toLocalTime().date();
  QString title = QString::fromStdString(requiredString(task, "title"));
  const QDate day = today.addDays(dayOffset(QString::fromStdString(requiredString(task, "day")), today));

  const QTime startClock = clockOf(task, "startHour", "startMinute").value_or([&defaultTime] {
    const QTime time = defaultTime.toLocalTime().time();
    return QTime(time.hour(), time.minute());
  }());
  const QDateTime start = localAt(day, startClock);

  std::optional<QDateTime> endClock;
  if (const std::optional<QTime> clock = clockOf(task, "endHour", "endMinute")) {
    endClock = localAt(start.date(), *clock);
  }
  std::optional<std::chrono::milliseconds> duration;
  if (const std::optional<std::int64_t> minutes = optionalInteger(task, "durationMinutes")) {
    // Bounded so that the span in milliseconds cannot overflow and the end stays a valid date; no task is longer.
    constexpr std::int64_t kLongest = std::int64_t{100} * 366 * 24 * 60;
    duration = std::chrono::minutes(std::clamp(*minutes, -kLongest, kLongest));
  }
  const QDateTime end = TaskDraft::endFor(start, duration, endClock);

  const std::optional<TodoPriority> priority =
      todoPriorityFromName(QString::fromStdString(requiredString(task, "priority")));
  if (!priority) fail("priority", "it must be \"low\", \"medium\" or \"high\"");
  const Json* urgent = member(task, "isUrgent");
  if (urgent == nullptr || !urgent->is_boolean()) fail("isUrgent", "it must be true or false");

  std::optional<std::int64_t> statusId;
  if (const Json* status = member(task, "status"); status != nullptr && status->is_string()) {
    const QString name = QString::fromStdString(status->get<std::string>());
    const auto match = std::find_if(statuses.begin(), statuses.end(),
                                    [&name](const TodoStatusData& candidate) { return candidate.name == name; });
    if (match != statuses.end()) statusId = match->id;
  }

  std::optional<QDateTime> remindAt;
  if (const std::optional<QTime> clock = clockOf(task, "remindHour", "remindMinute")) {
    remindAt = localAt(start.date(), *clock);
  }
  const auto lead = TaskDraft::reminderFor(start, remindAt, optionalInteger(task, "remindMinutesBefore"));

  return TaskDraft(std::move(title), std::nullopt, start, end, *priority, urgent->get<bool>(), statusId, lead);
}

}  // namespace vellora
