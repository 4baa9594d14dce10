/*
 * Checks when the user counts as recently active: the window must be active and the last input
 * less than the quiet span ago. Most tests set the time by hand through the fixture, so the exact
 * end of the span can be checked without waiting; the last one uses the real clock and timer.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/ui/UserActivity.h"

using namespace vellora;

namespace {

class UserActivityTest : public ::testing::Test {
 protected:
  void SetUp() override { activity.setQuietAfter(60000); }
  // Moving the time is not enough, since nothing notices it until recheck() compares it with the
  // last input.
  void advanceTo(qint64 ms) {
    now = ms;
    activity.recheck();
  }

  // Declared before `activity`, whose clock function reads it.
  qint64 now = 0;
  UserActivity activity{[this] { return now; }};
  QSignalSpy changes{&activity, &UserActivity::recentChanged};
};

TEST_F(UserActivityTest, InputKeepsTheUserRecentUntilAQuietSpanHasPassed) {
  activity.setWindowActive(true);  // becoming active counts as an input
  EXPECT_TRUE(activity.recent());
  advanceTo(40000);
  activity.noteInput();  // a later input moves the end on
  // The input at 40000 moved the end to 40000 + 60000 = 100000, so this is the last millisecond
  // that still counts.
  advanceTo(99999);
  EXPECT_TRUE(activity.recent());
  advanceTo(100000);
  EXPECT_FALSE(activity.recent()) << "a minute after the last input the user is gone";
  EXPECT_EQ(changes.count(), 2);

  advanceTo(500000);
  activity.noteInput();
  EXPECT_TRUE(activity.recent()) << "any input brings the user back";
  EXPECT_EQ(changes.count(), 3);
}

TEST_F(UserActivityTest, AnInactiveWindowHasNoRecentUserWhateverItsInput) {
  activity.noteInput();
  EXPECT_FALSE(activity.recent()) << "the window has not been active yet";
  activity.setWindowActive(true);
  EXPECT_TRUE(activity.recent());
  // Far inside the quiet span, so only the loss of focus can end the recent state.
  advanceTo(1000);
  activity.setWindowActive(false);
  EXPECT_FALSE(activity.recent()) << "another window took the focus";
  activity.noteInput();
  EXPECT_FALSE(activity.recent()) << "input that reaches an inactive window (a pointer passing) does not count";
  EXPECT_EQ(changes.count(), 2);
}

TEST_F(UserActivityTest, TheQuietSpanEndsOnItsOwnTimer) {
  // The real timer, no recheck by hand: a short span on the real clock ends by itself.
  UserActivity real;
  real.setQuietAfter(30);
  QSignalSpy realChanges(&real, &UserActivity::recentChanged);
  real.setWindowActive(true);
  ASSERT_TRUE(real.recent());
  ASSERT_TRUE(realChanges.wait(2000));
  EXPECT_FALSE(real.recent());
  // One change when the window became active and one from the timer.
  EXPECT_EQ(realChanges.count(), 2);
}

}  // namespace
