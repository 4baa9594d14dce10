/*
 * Walks the onboarding model through its four steps and checks progress, logging, the permission
 * question and completion. The store, permission check, dialog and analytics hooks write to one
 * shared journal, so a single comparison proves both which calls were made and their order.
 * Permission tests install their hooks with permissions(), move with advanceTo() and then let the
 * pending futures decide the next step.
 */
#include <gtest/gtest.h>

#include <QPromise>
#include <QSignalSpy>
#include <memory>
#include <string>
#include <vector>

#include "TestHelpers.h"
#include "core/utils/Futures.h"
#include "fakes/RecordingAnalytics.h"
#include "features/onboarding/presentation/OnboardingScreenModel.h"

using namespace vellora;
using Step = OnboardingScreenModel::Step;

namespace {

class OnboardingScreenModelTest : public ::testing::Test {
 protected:
  OnboardingScreenModelTest() {
    // Succeeds at once by default; a test that needs a failing write replaces this hook.
    model.setStoreCompleted([this] {
      journal.push_back("store onboarding_completed");
      return readyFuture();
    });
  }

  // Moves forward only, so the wanted step must be the current one or a later one. The journal is
  // cleared afterwards, leaving just the entries of the action under test.
  void advanceTo(Step step) {
    while (model.step() != step) model.goToNextStep();
    journal.clear();
  }
  // Notifications answer `permitted`; the dialog stays open until closeDialog().
  void permissions(bool permitted) {
    model.setPermissionCheck([this, permitted] {
      journal.push_back("check permission");
      return readyFuture(permitted);
    });
    model.setPermissionDialog([this](QObject*) {
      journal.push_back("show dialog");
      // A new unfinished promise per opening keeps the dialog open from the model's point of view
      // until closeDialog() finishes it.
      dialog = std::make_shared<QPromise<void>>();
      dialog->start();
      return dialog->future();
    });
  }
  // Needs a dialog that has been opened, as the pointer is null before. Processing events lets the
  // model react to the finished future.
  void closeDialog() {
    dialog->finish();
    QCoreApplication::processEvents();
  }

  // Declared before analytics, which takes a reference to it, and analytics before model for the
  // same reason; reordering these members would break construction or teardown.
  std::vector<std::string> journal;
  test::RecordingAnalytics analytics{journal};
  OnboardingScreenModel model{analytics};
  std::shared_ptr<QPromise<void>> dialog;
};

TEST_F(OnboardingScreenModelTest, EachStepHasItsProgressBackButtonAndMainButton) {
  struct Case {
    Step step;
    const char* name;
    double progress;
    bool showsBack;
    bool asksPermission;
  };
  // Listed in the order of the screen because advanceTo() cannot go back. Each of the four steps
  // adds a quarter to the progress.
  const Case cases[] = {
      {Step::welcome, "welcome", 0.25, false, false},
      {Step::features, "features", 0.5, true, false},
      {Step::permissions, "permissions", 0.75, true, true},
      {Step::getStarted, "getStarted", 1.0, true, false},
  };
  for (const Case& c : cases) {
    advanceTo(c.step);
    EXPECT_EQ(model.stepName(), c.name);
    EXPECT_DOUBLE_EQ(model.progress(), c.progress) << c.name;
    EXPECT_EQ(model.showsBack(), c.showsBack) << c.name;
    EXPECT_EQ(model.asksPermission(), c.asksPermission) << c.name;
  }
}

TEST_F(OnboardingScreenModelTest, ContinueLogsTheStepLeftAndBackLogsNothing) {
  model.goToNextStep();
  model.goToNextStep();
  model.back();
  EXPECT_EQ(model.step(), Step::features);
  // The log names the step being left, so two moves forward give welcome and features, and going
  // back from permissions adds nothing.
  EXPECT_EQ(journal, (std::vector<std::string>{"log onboarding_step_welcome", "log onboarding_step_features"}));
}

TEST_F(OnboardingScreenModelTest, BackOnTheWelcomeStepDoesNothing) {
  QSignalSpy changes(&model, &OnboardingScreenModel::stepChanged);
  model.back();
  EXPECT_EQ(model.step(), Step::welcome);
  EXPECT_EQ(changes.count(), 0);
}

TEST_F(OnboardingScreenModelTest, ContinueOnTheLastStepStoresTheFlagAndMovesOn) {
  advanceTo(Step::getStarted);
  QSignalSpy completed(&model, &OnboardingScreenModel::completed);
  model.goToNextStep();
  // The order matters too: the step left, then completion, then the stored flag.
  EXPECT_EQ(journal, (std::vector<std::string>{"log onboarding_step_getStarted", "log onboarding_complete",
                                               "store onboarding_completed"}));
  EXPECT_EQ(completed.count(), 1);
}

TEST_F(OnboardingScreenModelTest, AFailedWriteOfTheFlagStillMovesOn) {
  model.setStoreCompleted([] { return failedFuture(std::runtime_error("disk full")); });
  advanceTo(Step::getStarted);
  QSignalSpy completed(&model, &OnboardingScreenModel::completed);
  model.goToNextStep();
  // The failed write is not allowed to hold the user on the last step.
  EXPECT_EQ(completed.count(), 1);
}

TEST_F(OnboardingScreenModelTest, PermittedNotificationsGoStraightToTheLastStep) {
  permissions(true);
  advanceTo(Step::permissions);
  model.requestNotificationPermission();
  ASSERT_TRUE(test::waitUntil([&] { return model.step() == Step::getStarted; }));
  // No "show dialog" entry: a granted permission leads on without opening it.
  EXPECT_EQ(journal, (std::vector<std::string>{"check permission", "log onboarding_step_permissions"}));
}

TEST_F(OnboardingScreenModelTest, WithoutPermissionTheDialogOpensAndTheLastStepFollowsItsClosing) {
  permissions(false);
  advanceTo(Step::permissions);
  model.requestNotificationPermission();
  ASSERT_TRUE(test::waitUntil([&] { return dialog != nullptr; }));
  EXPECT_TRUE(model.busy());
  model.requestNotificationPermission();  // a second tap while the dialog is open asks nothing more
  EXPECT_EQ(model.step(), Step::permissions);

  closeDialog();
  ASSERT_TRUE(test::waitUntil([&] { return model.step() == Step::getStarted; }));
  EXPECT_FALSE(model.busy());
  // A single "check permission" entry confirms that the second tap was ignored, and the step is
  // logged only after the dialog has closed.
  EXPECT_EQ(journal, (std::vector<std::string>{"check permission", "show dialog", "log onboarding_step_permissions"}));
}

TEST_F(OnboardingScreenModelTest, AnAnswerArrivingAfterTheScreenHasGoneIsDropped) {
  // The promise is shared with the hook, so the test can still answer it after the screen is
  // destroyed.
  auto answer = std::make_shared<QPromise<bool>>();
  answer->start();
  auto screen = std::make_unique<OnboardingScreenModel>(analytics);
  screen->setPermissionCheck([answer] { return answer->future(); });
  screen->requestNotificationPermission();
  screen.reset();
  // In a living screen a refusal would lead on to the dialog; here the answer must reach nothing,
  // and the journal stays empty.
  answer->addResult(false);
  answer->finish();
  QCoreApplication::processEvents();
  EXPECT_TRUE(journal.empty());
}

}  // namespace
