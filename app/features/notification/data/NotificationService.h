#pragma once

#include <QDateTime>
#include <QFuture>
#include <QString>
#include <cstdint>

namespace vellora {

// Task reminders as local notifications, keyed by task id: at most one is pending per id.
class NotificationService {
 public:
  virtual ~NotificationService() = default;

  // Shows `title` and `body` at `time` (local); replaces what is pending under `id`. Never fails towards the
  // caller: problems go to the debug log.
  virtual QFuture<void> scheduleNotification(std::int64_t id, const QString& title, const QString& body,
                                             const QDateTime& time) = 0;
  // Removes what is pending under `id`, if anything. Never fails towards the caller.
  virtual QFuture<void> cancelNotification(std::int64_t id) = 0;
};

}  // namespace vellora
