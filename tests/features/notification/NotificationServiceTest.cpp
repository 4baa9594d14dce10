/*
 * Checks NotificationService on top of a journalling platform: what it passes down, which errors
 * it holds back and how it relays requests for the settings dialog. Scheduling and cancelling
 * reach the platform only after a successful initialize(), and their failures end in the service.
 * Settings requests run the other way, from the platform's handler through a signal to a listener,
 * whose future becomes the answer.
 */
#include <gtest/gtest.h>

#include <QPromise>
#include <QTimeZone>
#include <stdexcept>
#include <vector>

#include "FakeLocalNotifications.h"
#include "TestHelpers.h"
#include "core/utils/Futures.h"
#include "features/notification/data/NotificationService.h"

namespace vellora {
namespace {

using test::errorOf;

class NotificationServiceTest : public ::testing::Test {
 protected:
  // Shared with the service, so a test can set failures and read the journal while the service
  // uses the same object.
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
  // The expected hour and zone hold only when the process runs in Berlin's time zone; elsewhere
  // the same instant prints differently.
  EXPECT_EQ(platform->journal,
            (std::vector<std::string>{"schedule 3 Call | 09:00 - 10:00 | 08:45 CET", "cancel 3", "cancel all"}));
}

TEST_F(NotificationServiceTest, PlatformErrorsNeverReachTheCaller) {
  test::await(service.initialize());
  // Set after initialize(), so the service counts as ready and the calls really reach the failing
  // platform.
  platform->failWith = "server gone";
  EXPECT_EQ(errorOf(service.scheduleNotification(1, "T", "", QDateTime::currentDateTime().addDays(1))), "");
  EXPECT_EQ(errorOf(service.cancelNotification(1)), "");
  EXPECT_EQ(errorOf(service.cancelAllNotifications()), "");
  // Three lines show that each call was passed down and its error then swallowed, not that the
  // calls were skipped.
  EXPECT_EQ(platform->journal.size(), 3u);
  // Opening the settings is the dialog's to report: it stays open.
  EXPECT_EQ(errorOf(service.openNotificationSettings()), "server gone");
}

TEST_F(NotificationServiceTest, UnusablePlatformMakesEveryReminderALoggedNoOp) {
  // Must be set before initialize(), whose answer tells the service whether the platform can be
  // used.
  platform->usable = false;
  test::await(service.initialize());
  EXPECT_EQ(errorOf(service.scheduleNotification(1, "T", "", QDateTime::currentDateTime().addDays(1))), "");
  EXPECT_EQ(errorOf(service.cancelNotification(1)), "");
  // An empty journal shows that the service stopped the calls itself.
  EXPECT_TRUE(platform->journal.empty());
}

// The platform's request for the notification settings reaches the listener, whose answer (its dialog closing, or
// failing to open) is the platform's; any other request, and every one while nobody listens, is answered at once.
TEST_F(NotificationServiceTest, ThePlatformsSettingsRequestIsAnsweredAsTheListenerAnswersIt) {
  // Present although initialize() has not been called: the handler is installed when the service
  // is constructed.
  ASSERT_TRUE(platform->settingsHandler);
  EXPECT_TRUE(platform->settingsHandler("showNotificationSettings").isFinished()) << "nobody listens yet";
  std::vector<PermissionDialogRequest> requests;
  QObject::connect(&service, &NotificationService::permissionDialogRequested,
                   [&](const PermissionDialogRequest& request) { requests.push_back(request); });
  EXPECT_TRUE(platform->settingsHandler("somethingElse").isFinished());
  EXPECT_TRUE(requests.empty());

  // The signal is delivered during this call, so the request is in the vector at once, while the
  // returned future stays open until the listener answers.
  QFuture<void> answered = platform->settingsHandler("showNotificationSettings");
  ASSERT_EQ(requests.size(), 1u);
  QPromise<void> closed;
  closed.start();
  // Links the platform's answer to the dialog's future: it finishes when closed finishes, not when
  // the request is accepted.
  requests[0].answerWhen(closed.future());
  EXPECT_FALSE(answered.isFinished()) << "the dialog is still open";
  closed.finish();
  EXPECT_EQ(errorOf(answered), "");

  QFuture<void> failed = platform->settingsHandler("showNotificationSettings");
  ASSERT_EQ(requests.size(), 2u);
  // A failed future is passed on with its error, so the platform learns that the dialog could not
  // open.
  requests[1].answerWhen(failedFuture(std::runtime_error("no window")));
  EXPECT_EQ(errorOf(failed), "no window");
}

TEST(NotificationServiceLifetimeTest, ASettingsRequestAfterTheServiceHasGoneIsAnsweredAtOnce) {
  auto platform = std::make_shared<test::FakeLocalNotifications>();
  // The platform outlives the service and still holds the handler, so a later request must be
  // answered without touching the destroyed object.
  std::make_unique<NotificationService>(platform).reset();
  ASSERT_TRUE(platform->settingsHandler);
  EXPECT_TRUE(platform->settingsHandler("showNotificationSettings").isFinished());
}

}  // namespace
}  // namespace vellora
