#pragma once

#include <QFuture>
#include <string>
#include <vector>

#include "core/utils/Futures.h"
#include "features/notification/data/NotificationService.h"

namespace vellora::test {

// Records every reminder call as a line of `journal`, e.g. "schedule 3 Title | 09:00 - 10:00 | 2025-05-03 08:45"
// "cancel 3" and "cancel all". Its futures are finished at once.
class RecordingNotificationService final : public NotificationService {
 public:
  explicit RecordingNotificationService(std::vector<std::string>& journal) : journal_(journal) {}

  // What checkPermission answers.
  bool permitted = true;
  QFuture<bool> checkPermission() override { return readyFuture(permitted); }

  QFuture<void> scheduleNotification(std::int64_t id, const QString& title, const QString& body,
                                     const QDateTime& time) override {
    journal_.push_back("schedule " + std::to_string(id) + " " + title.toStdString() + " | " + body.toStdString() +
                       " | " + time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString());
    return readyFuture();
  }
  QFuture<void> cancelNotification(std::int64_t id) override {
    journal_.push_back("cancel " + std::to_string(id));
    return readyFuture();
  }
  QFuture<void> cancelAllNotifications() override {
    journal_.push_back("cancel all");
    return readyFuture();
  }

 private:
  std::vector<std::string>& journal_;
};

}  // namespace vellora::test
