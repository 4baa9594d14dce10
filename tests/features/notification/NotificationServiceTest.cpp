#include <gtest/gtest.h>

#include <QTimeZone>

#include "FakeLocalNotifications.h"
#include "TestHelpers.h"
#include "features/notification/data/NotificationService.h"

namespace vellora {
namespace {

using test::errorOf;

class NotificationServiceTest : public ::testing::Test {
 protected:
  std::shared_ptr<test::FakeLocalNotifications> platform = std::make_shared<test::FakeLocalNotifications>();
  NotificationService service{platform};
};

TEST_F(NotificationServiceTest, InitialisesAsVelloraAndSchedulesInLocalTime) {
  test::await(service.initialize());
  EXPECT_EQ(platform->settings.applicationName, "Vellora");
  EXPECT_TRUE(platform->settings.onTap);
  // 07:45 UTC is 08:45 in Berlin in winter: the instant stays, the zone becomes the local one.
  const QDateTime utc(QDate(2025, 1, 15), QTime(7, 45), QTimeZone::utc());
  test::await(service.scheduleNotification(3, "Call", "09:00 - 10:00", utc));
  test::await(service.cancelNotification(3));
  test::await(service.cancelAllNotifications());
  EXPECT_EQ(platform->journal,
            (std::vector<std::string>{"schedule 3 Call | 09:00 - 10:00 | 08:45 CET", "cancel 3", "cancel all"}));
}

TEST_F(NotificationServiceTest, PlatformErrorsNeverReachTheCaller) {
  test::await(service.initialize());
  platform->failWith = "server gone";
  EXPECT_EQ(errorOf(service.scheduleNotification(1, "T", "", QDateTime::currentDateTime().addDays(1))), "");
  EXPECT_EQ(errorOf(service.cancelNotification(1)), "");
  EXPECT_EQ(errorOf(service.cancelAllNotifications()), "");
  EXPECT_EQ(platform->journal.size(), 3u);
  // Opening the settings is the dialog's to report: it stays open.
  EXPECT_EQ(errorOf(service.openNotificationSettings()), "server gone");
}

TEST_F(NotificationServiceTest, UnusablePlatformMakesEveryReminderALoggedNoOp) {
  platform->usable = false;
  test::await(service.initialize());
  EXPECT_EQ(errorOf(service.scheduleNotification(1, "T", "", QDateTime::currentDateTime().addDays(1))), "");
  EXPECT_EQ(errorOf(service.cancelNotification(1)), "");
  EXPECT_TRUE(platform->journal.empty());
}

}  // namespace
}  // namespace vellora
