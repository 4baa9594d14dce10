#include "features/todo/data/TaskDraft.h"

#include <QRegularExpression>
#include <limits>
#include <stdexcept>

#include "core/utils/Utf8Text.h"

namespace vellora {

namespace {

using std::chrono::milliseconds;
using std::chrono::minutes;

constexpr milliseconds kOneDay = std::chrono::hours(24);
constexpr milliseconds kOneHour = std::chrono::hours(1);
// The largest lead in minutes whose milliseconds still fit a signed 64-bit count.
constexpr std::int64_t kMaxLeadMinutes = std::numeric_limits<std::int64_t>::max() / 60'000;

[[noreturn]] void fail(const std::string& key, const std::string& problem) {
  throw std::invalid_argument("Invalid task draft: \"" + key + "\" " + problem);
}

// ISO 8601 counts a year 0 (1 BC); QDate has none and calls 1 BC year -1.
int isoYear(int qtYear) { return qtYear < 0 ? qtYear + 1 : qtYear; }
int qtYear(int isoYear) { return isoYear <= 0 ? isoYear - 1 : isoYear; }

QString yearText(int year) {
  const QString digits = QString::number(std::abs(year));
  if (std::abs(year) <= 9999) return (year < 0 ? QStringLiteral("-") : QString()) + digits.rightJustified(4, u'0');
  return (year < 0 ? QStringLiteral("-") : QStringLiteral("+")) + digits.rightJustified(6, u'0');
}

const nlohmann::ordered_json* member(const nlohmann::ordered_json& json, const char* key) {
  const auto it = json.find(key);
  return it == json.end() ? nullptr : &*it;
}

QString requiredString(const nlohmann::ordered_json& json, const char* key) {
  const auto* value = member(json, key);
  if (!value || !value->is_string()) fail(key, "must be a string");
  return utf8Text(value->get_ref<const std::string&>());
}

QDateTime requiredDateTime(const nlohmann::ordered_json& json, const char* key) {
  const QString text = requiredString(json, key);
  std::optional<QDateTime> value = parseDraftDateTime(text);
  if (!value) fail(key, "is not an ISO 8601 date-time: " + text.toStdString());
  return *value;
}

// An integer, or empty for null or a missing key.
std::optional<std::int64_t> optionalInteger(const nlohmann::ordered_json& json, const char* key) {
  const auto* value = member(json, key);
  if (!value || value->is_null()) return std::nullopt;
  if (!value->is_number_integer()) fail(key, "must be an integer or null");
  if (value->is_number_unsigned() &&
      value->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    fail(key, "is out of range");
  }
  return value->get<std::int64_t>();
}

}  // namespace

TaskDraft::TaskDraft(QString title, std::optional<QString> description, QDateTime startedAt, QDateTime completedAt,
                     TodoPriority priority, bool isUrgent, std::optional<std::int64_t> statusId,
                     std::optional<milliseconds> notifyBefore)
    : title_(std::move(title)),
      description_(std::move(description)),
      startedAt_(std::move(startedAt)),
      completedAt_(std::move(completedAt)),
      priority_(priority),
      isUrgent_(isUrgent),
      statusId_(statusId),
      notifyBefore_(notifyBefore) {}

QDateTime TaskDraft::endFor(const QDateTime& start, std::optional<milliseconds> duration,
                            std::optional<QDateTime> end) {
  if (end) return *end > start ? *end : end->addDuration(kOneDay);
  if (duration && *duration > milliseconds::zero()) return start.addDuration(*duration);
  return start.addDuration(kOneHour);
}

std::optional<milliseconds> TaskDraft::reminderFor(const QDateTime& start, std::optional<QDateTime> reminderTime,
                                                   std::optional<std::int64_t> minutesBefore) {
  if (reminderTime) return std::max(milliseconds(reminderTime->msecsTo(start)), milliseconds::zero());
  if (minutesBefore && *minutesBefore >= 0 && *minutesBefore <= kMaxLeadMinutes) return minutes(*minutesBefore);
  return std::nullopt;
}

TaskDraft TaskDraft::fromStored(const nlohmann::ordered_json& json) {
  if (!json.is_object()) throw std::invalid_argument("Invalid task draft: not a JSON object");
  QString title = requiredString(json, "title");
  std::optional<QString> description;
  if (const auto* value = member(json, "description"); value && !value->is_null()) {
    if (!value->is_string()) fail("description", "must be a string or null");
    description = utf8Text(value->get_ref<const std::string&>());
  }
  QDateTime startedAt = requiredDateTime(json, "startedAt");
  QDateTime completedAt = requiredDateTime(json, "completedAt");
  const std::optional<TodoPriority> priority = todoPriorityFromName(requiredString(json, "priority"));
  if (!priority) fail("priority", "must be \"low\", \"medium\" or \"high\"");
  const auto* urgent = member(json, "isUrgent");
  if (!urgent || !urgent->is_boolean()) fail("isUrgent", "must be true or false");
  const std::optional<std::int64_t> statusId = optionalInteger(json, "statusId");
  std::optional<milliseconds> notifyBefore;
  if (const std::optional<std::int64_t> leadMinutes = optionalInteger(json, "notifyBeforeMinutes")) {
    if (*leadMinutes > kMaxLeadMinutes || *leadMinutes < -kMaxLeadMinutes)
      fail("notifyBeforeMinutes", "is out of range");
    notifyBefore = minutes(*leadMinutes);
  }
  return TaskDraft(std::move(title), std::move(description), std::move(startedAt), std::move(completedAt), *priority,
                   urgent->get<bool>(), statusId, notifyBefore);
}

nlohmann::ordered_json TaskDraft::toJson() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["title"] = title_.toStdString();
  json["description"] = description_ ? nlohmann::ordered_json(description_->toStdString()) : nullptr;
  json["startedAt"] = draftDateTimeText(startedAt_).toStdString();
  json["completedAt"] = draftDateTimeText(completedAt_).toStdString();
  json["priority"] = todoPriorityName(priority_).toStdString();
  json["isUrgent"] = isUrgent_;
  json["statusId"] = statusId_ ? nlohmann::ordered_json(*statusId_) : nullptr;
  json["notifyBeforeMinutes"] =
      notifyBefore_ ? nlohmann::ordered_json(std::chrono::duration_cast<minutes>(*notifyBefore_).count()) : nullptr;
  return json;
}

TaskDraft TaskDraft::withDefaultStatus(std::optional<std::int64_t> defaultStatusId) const {
  return statusId_ ? *this : copyWith(defaultStatusId);
}

TaskDraft TaskDraft::copyWith(std::optional<std::int64_t> newStatusId) const {
  TaskDraft copy = *this;
  if (newStatusId) copy.statusId_ = newStatusId;
  return copy;
}

CreateTodoParams TaskDraft::toCreateParams(std::optional<std::int64_t> projectId,
                                           std::vector<std::int64_t> relatedTodoIds) const {
  return CreateTodoParams{.title = title_,
                          .description = description_,
                          .startedAt = startedAt_,
                          .completedAt = completedAt_,
                          .notifyBefore = notifyBefore_,
                          .priority = priority_,
                          .isUrgent = isUrgent_,
                          .statusId = statusId_,
                          .projectId = projectId,
                          .relatedTodoIds = std::move(relatedTodoIds)};
}

QString draftDateTimeText(const QDateTime& value) {
  const bool local = value.timeSpec() == Qt::LocalTime;
  const QDateTime shown = local ? value : value.toUTC();
  const QDate date = shown.date();
  const QTime time = shown.time();
  QString text = yearText(isoYear(date.year()));
  text += QStringLiteral("-%1-%2T%3:%4:%5.%6")
              .arg(date.month(), 2, 10, QLatin1Char('0'))
              .arg(date.day(), 2, 10, QLatin1Char('0'))
              .arg(time.hour(), 2, 10, QLatin1Char('0'))
              .arg(time.minute(), 2, 10, QLatin1Char('0'))
              .arg(time.second(), 2, 10, QLatin1Char('0'))
              .arg(time.msec(), 3, 10, QLatin1Char('0'));
  if (!local) text += QLatin1Char('Z');
  return text;
}

std::optional<QDateTime> parseDraftDateTime(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral(
      R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
  const QRegularExpressionMatch match = pattern.match(text);
  if (!match.hasMatch()) return std::nullopt;
  const auto number = [&](int group) { return match.captured(group).isEmpty() ? 0 : match.captured(group).toInt(); };
  const QDate date(qtYear(number(1)), number(2), number(3));
  QString fraction = match.captured(7);
  const int msec = fraction.isEmpty() ? 0 : fraction.left(3).leftJustified(3, u'0').toInt();
  const QTime time(number(4), number(5), number(6), msec);
  if (!date.isValid() || !time.isValid()) return std::nullopt;
  if (match.captured(8).isEmpty()) return QDateTime(date, time, Qt::LocalTime);
  QDateTime utc(date, time, Qt::UTC);
  if (!match.captured(9).isEmpty()) {
    const int offsetHours = number(10);
    const int offsetMinutes = number(11);
    if (offsetHours > 23 || offsetMinutes > 59) return std::nullopt;
    const int sign = match.captured(9) == QLatin1String("-") ? -1 : 1;
    utc = utc.addSecs(-sign * (offsetHours * 3600 + offsetMinutes * 60));
  }
  return utc;
}

}  // namespace vellora
