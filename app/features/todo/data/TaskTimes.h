#pragma once

#include <QDateTime>
#include <string_view>

namespace vellora {

// The times a task may have: local date-times of the years 1 to 9999. Inside them every time is read, stored
// as seconds, read back and answered as the same date text; an end in year 10000 would be answered as a date
// no date field reads, and one before year 1 as a year that does not exist.
[[nodiscard]] bool isTaskTime(const QDateTime& time);

// Throws TodoRepositoryError naming `field` ("started_at", "completedAt", ...) when `time` names an instant
// that is not a task's time. A time that names no instant is left to the table, which refuses it as missing.
void requireTaskTime(const QDateTime& time, std::string_view field);

}  // namespace vellora
