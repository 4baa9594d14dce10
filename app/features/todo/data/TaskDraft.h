#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "core/database/TodoPriority.h"
#include "features/todo/data/CreateTodoParams.h"

namespace vellora {

// A proposed task that is not stored yet, as the assistant's parser, its chat proposals and the MCP tools hand
// it over. It holds the task's own values only; project and related tasks join when it becomes a
// CreateTodoParams. Its JSON form is stored inside chat messages, so the keys and their order are a file format.
class TaskDraft {
 public:
  TaskDraft(QString title, std::optional<QString> description, QDateTime startedAt, QDateTime completedAt,
            TodoPriority priority, bool isUrgent, std::optional<std::int64_t> statusId,
            std::optional<std::chrono::milliseconds> notifyBefore);

  // The planned end: a given end strictly after the start; a given end at or before the start plus exactly one
  // day (once); without an end, start plus a positive duration, else start plus one hour. The additions are
  // exact spans of time, so across a daylight-saving change the clock time moves.
  [[nodiscard]] static QDateTime endFor(const QDateTime& start,
                                        std::optional<std::chrono::milliseconds> duration = std::nullopt,
                                        std::optional<QDateTime> end = std::nullopt);
  // The reminder lead: start minus a given reminder time (zero when the reminder lies after the start); else
  // the given minutes when zero or more; else none.
  [[nodiscard]] static std::optional<std::chrono::milliseconds> reminderFor(
      const QDateTime& start, std::optional<QDateTime> reminderTime = std::nullopt,
      std::optional<std::int64_t> minutesBefore = std::nullopt);

  // Reads what toJson writes. Repairs nothing: a missing or mistyped required key, an unreadable date-time, an
  // unknown priority name or a non-integer status or lead throws std::invalid_argument naming the key.
  [[nodiscard]] static TaskDraft fromStored(const nlohmann::ordered_json& json);

  // The eight keys "title", "description", "startedAt", "completedAt", "priority", "isUrgent", "statusId",
  // "notifyBeforeMinutes", in that order, each always present (null where empty). The lead is written in whole
  // minutes, truncated toward zero.
  [[nodiscard]] nlohmann::ordered_json toJson() const;

  // This draft when it has a status; otherwise a copy with `defaultStatusId`.
  [[nodiscard]] TaskDraft withDefaultStatus(std::optional<std::int64_t> defaultStatusId) const;
  // A copy whose status is replaced when one is given.
  [[nodiscard]] TaskDraft copyWith(std::optional<std::int64_t> newStatusId) const;
  [[nodiscard]] CreateTodoParams toCreateParams(std::optional<std::int64_t> projectId,
                                                std::vector<std::int64_t> relatedTodoIds) const;

  [[nodiscard]] const QString& title() const { return title_; }
  [[nodiscard]] const std::optional<QString>& description() const { return description_; }
  [[nodiscard]] const QDateTime& startedAt() const { return startedAt_; }
  // The planned end, not a completion mark.
  [[nodiscard]] const QDateTime& completedAt() const { return completedAt_; }
  [[nodiscard]] TodoPriority priority() const { return priority_; }
  [[nodiscard]] bool isUrgent() const { return isUrgent_; }
  [[nodiscard]] const std::optional<std::int64_t>& statusId() const { return statusId_; }
  [[nodiscard]] const std::optional<std::chrono::milliseconds>& notifyBefore() const { return notifyBefore_; }

  friend bool operator==(const TaskDraft&, const TaskDraft&) = default;

 private:
  QString title_;
  std::optional<QString> description_;
  QDateTime startedAt_;
  QDateTime completedAt_;
  TodoPriority priority_;
  bool isUrgent_;
  std::optional<std::int64_t> statusId_;
  std::optional<std::chrono::milliseconds> notifyBefore_;
};

// The draft's date-time text: "2025-03-07T09:30:00.000", with a trailing "Z" for a UTC value and no offset for
// a local one (a value with a fixed offset or zone is written as the same instant in UTC). Years beyond four
// digits get a sign and six digits.
[[nodiscard]] QString draftDateTimeText(const QDateTime& value);
// Reads ISO 8601 date-time text ("2025-03-07T09:30:00.000", "2025-03-07 09:30", "20250307T093000Z",
// "...+02:00"): a text without offset gives a local time, one with "Z" or an offset a UTC time. Empty when the
// text is not such a date-time.
[[nodiscard]] std::optional<QDateTime> parseDraftDateTime(const QString& text);

}  // namespace vellora
