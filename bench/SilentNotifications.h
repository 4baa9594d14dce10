#pragma once

#include "core/utils/Futures.h"
#include "features/notification/data/NotificationService.h"

namespace vellora::bench {

// Reminders that go nowhere, for benchmarks of the task repository.
class SilentNotifications final : public NotificationService {
 public:
  QFuture<void> scheduleNotification(std::int64_t, const QString&, const QString&, const QDateTime&) override {
    return readyFuture();
  }
  QFuture<void> cancelNotification(std::int64_t) override { return readyFuture(); }
};

}  // namespace vellora::bench
