/*
 * Checks when the two conditional rows of the general settings show: the notification row after a
 * check found no permission, the rate row while a review may be asked for. Permission checks are
 * promises that the test holds back and settles in the order they were made, which makes the
 * states in between and late answers visible. The review tests run the real service and notifiers
 * over fakes.
 */
#include <gtest/gtest.h>

#include <QPromise>
#include <memory>
#include <stdexcept>

#include "TestHelpers.h"
#include "fakes/ReviewFakes.h"
#include "features/review/data/ReviewServiceImpl.h"
#include "features/review/notifiers/ReviewNotifier.h"
#include "features/review/notifiers/ShowReviewNotifier.h"
#include "features/settings/presentation/GeneralSettingsModel.h"

using namespace vellora;

namespace {

// A permission check whose answers the test gives one by one.
struct PendingChecks {
  // Checks still without an answer, oldest first; answer and fail settle the front one and need at
  // least one here.
  std::vector<std::shared_ptr<QPromise<bool>>> pending;
  GeneralSettingsModel::PermissionCheck check() {
    return [this] {
      auto promise = std::make_shared<QPromise<bool>>();
      promise->start();
      pending.push_back(promise);
      return promise->future();
    };
  }
  void answer(bool permitted) {
    auto promise = pending.front();
    // Taken out before it finishes, because a handler that runs on finishing may start a new check
    // and append to this list.
    pending.erase(pending.begin());
    promise->addResult(permitted);
    promise->finish();
    // Lets the model's handler run, so the caller can look at the row right away.
    QCoreApplication::processEvents();
  }
  void fail() {
    auto promise = pending.front();
    pending.erase(pending.begin());
    promise->setException(std::make_exception_ptr(std::runtime_error("no notification service")));
    promise->finish();
    QCoreApplication::processEvents();
  }
};

TEST(GeneralSettingsModelTest, TheNotificationRowShowsOnlyOnceACheckFoundNoPermission) {
  GeneralSettingsModel model;
  PendingChecks checks;
  // Setting the check also starts one, which is why an answer can follow without a refresh.
  model.setPermissionCheck(checks.check());
  EXPECT_FALSE(model.showNotificationRow());  // hidden while checking
  checks.answer(false);
  EXPECT_TRUE(model.showNotificationRow());

  model.refreshPermission();  // the application became active again
  EXPECT_FALSE(model.showNotificationRow());
  checks.answer(true);
  EXPECT_FALSE(model.showNotificationRow());

  model.refreshPermission();
  // A failed check counts as no finding, so the row stays hidden as it does with permission.
  checks.fail();
  EXPECT_FALSE(model.showNotificationRow());
}

TEST(GeneralSettingsModelTest, OnlyTheLatestChecksAnswerCounts) {
  GeneralSettingsModel model;
  PendingChecks checks;
  model.setPermissionCheck(checks.check());
  model.refreshPermission();
  // An answer of false would show the row if the model accepted it, so a hidden row proves that it
  // was dropped.
  checks.answer(false);  // the stale first check
  EXPECT_FALSE(model.showNotificationRow());
  checks.answer(true);
  EXPECT_FALSE(model.showNotificationRow());
}

TEST(GeneralSettingsModelTest, TappingTheRowShowsTheDialogAndChecksAgainOnceItCloses) {
  GeneralSettingsModel model;
  PendingChecks checks;
  auto dialog = std::make_shared<QPromise<void>>();
  int dialogs = 0;
  model.setPermissionDialog([&](QObject*) {
    ++dialogs;
    dialog->start();
    return dialog->future();
  });
  model.setPermissionCheck(checks.check());
  checks.answer(false);

  // A tap checks the permission first; the dialog opens after the answer below says that it is
  // still missing.
  model.permissionNotification();
  checks.answer(false);
  EXPECT_EQ(dialogs, 1);
  // No new check may start while the dialog is open, because the user has not decided yet.
  EXPECT_TRUE(checks.pending.empty());
  dialog->finish();  // the user allowed notifications in the system settings
  ASSERT_TRUE(test::waitUntil([&] { return !checks.pending.empty(); }));
  checks.answer(true);
  EXPECT_FALSE(model.showNotificationRow());
}

TEST(GeneralSettingsModelTest, TheRateRowFollowsTheReviewStateAndHidesAfterARequest) {
  auto store = std::make_shared<test::FakeInAppReview>();
  // The storage is empty, so no earlier request hides the row.
  ReviewServiceImpl service(store, std::make_shared<test::MemorySecureStorage>());
  ShowReviewNotifier showReview(service);
  ReviewNotifier review(service);
  GeneralSettingsModel model;
  model.setReview(&showReview, &review);
  ASSERT_TRUE(test::waitUntil([&] { return model.showRateRow(); }));
  model.rateApp();
  // The model is not told to reload: the row goes because showReview follows the service after the
  // request.
  ASSERT_TRUE(test::waitUntil([&] { return !model.showRateRow(); }));
  EXPECT_EQ(store->requests, 1);
  EXPECT_EQ(review.status(), ReviewNotifier::Status::success);
}

TEST(GeneralSettingsModelTest, WithoutServicesNeitherConditionalRowShows) {
  // No check, dialog or notifier is set, so the three calls below must do nothing rather than call
  // something empty.
  GeneralSettingsModel model;
  model.refreshPermission();
  model.permissionNotification();
  model.rateApp();
  QCoreApplication::processEvents();
  EXPECT_FALSE(model.showNotificationRow());
  EXPECT_FALSE(model.showRateRow());
}

}  // namespace
