/*
 * An in-memory LocalNotifications that answers at once with finished futures, so tests of the
 * service need no desktop or bus. Calls that act on the platform pass through record(), which
 * notes them and picks success or failure; settings and the settings handler are kept for tests to
 * inspect and invoke.
 */
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "core/utils/Futures.h"
#include "features/notification/data/LocalNotifications.h"

namespace vellora::test {

// The platform's notification service as a journal: each call becomes a line ("schedule 3 Title | body | 09:00",
// "cancel 3", "cancel all"). `usable` is initialize's answer; `failWith` makes every later call fail with it.
class FakeLocalNotifications final : public LocalNotifications {
 public:
  bool usable = true;
  // Read by record(), so initialize and areNotificationsEnabled succeed whatever it holds.
  std::string failWith;
  std::vector<std::string> journal;
  LocalNotificationSettings settings;
  std::function<QFuture<void>(const QString&)> settingsHandler;

  QFuture<bool> initialize(const LocalNotificationSettings& given) override {
    settings = given;
    return readyFuture(usable);
  }
  QFuture<void> zonedSchedule(std::int64_t id, const QString& title, const QString& body,
                              const QDateTime& at) override {
    // The trailing t prints the zone abbreviation, as in "08:45 CET", so a journal line also shows
    // which zone the time was converted to.
    return record("schedule " + std::to_string(id) + " " + title.toStdString() + " | " + body.toStdString() + " | " +
                  at.toString("HH:mm t").toStdString());
  }
  QFuture<void> cancel(std::int64_t id) override { return record("cancel " + std::to_string(id)); }
  QFuture<void> cancelAll() override { return record("cancel all"); }
  QFuture<bool> areNotificationsEnabled() override { return readyFuture(true); }
  QFuture<void> openNotificationSettings() override { return record("open settings"); }
  void setSettingsHandler(std::function<QFuture<void>(const QString&)> handler) override {
    settingsHandler = std::move(handler);
  }

 private:
  QFuture<void> record(std::string line) {
    // Noted before the outcome is chosen, so failed calls appear in the journal too.
    journal.push_back(std::move(line));
    return failWith.empty() ? readyFuture() : failedFuture(std::runtime_error(failWith));
  }
};

}  // namespace vellora::test
