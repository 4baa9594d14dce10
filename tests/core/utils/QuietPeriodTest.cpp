#include <gtest/gtest.h>

#include <thread>

#include "TestHelpers.h"
#include "core/utils/QuietPeriod.h"
#include "fakes/ManualQuietTimer.h"

using namespace vellora;
using namespace std::chrono_literals;

namespace {

class QuietPeriodTest : public ::testing::Test {
 protected:
  QuietPeriodTest()
      : period(std::make_unique<QuietPeriod>(
            3s, [this] { ++actions; }, std::make_unique<test::ManualQuietTimer>(timer))),
        activity(period->activity()) {}

  test::ManualQuietTimer::State timer;
  int actions = 0;
  std::unique_ptr<QuietPeriod> period;
  std::function<void()> activity;
};

TEST_F(QuietPeriodTest, AnIdleProcessRunsNoTimerAndTheActionRunsOnceAfterABurst) {
  EXPECT_FALSE(period->armed()) << "nothing has happened yet: no timer";

  activity();
  EXPECT_TRUE(period->armed());
  EXPECT_EQ(timer.after, 3s);
  for (int i = 0; i < 1000; ++i) activity();
  EXPECT_EQ(timer.starts, 1) << "activity while armed must not start the timer again each time";

  timer.fire();
  EXPECT_EQ(actions, 0) << "the burst went on within the period";
  EXPECT_EQ(timer.starts, 2);
  timer.fire();
  EXPECT_EQ(actions, 1);
  EXPECT_FALSE(period->armed()) << "once the action has run, the idle process waits for nothing";
  timer.fire();
  EXPECT_EQ(actions, 1) << "no activity since: no second action";
}

TEST_F(QuietPeriodTest, TheActionWaitsWhileTheLoadGoesOnAndRunsAgainAfterTheNextBurst) {
  activity();
  for (int round = 0; round < 5; ++round) {
    activity();  // a request within every period
    timer.fire();
    EXPECT_EQ(actions, 0) << "ran during the load, in period " << round;
    EXPECT_TRUE(period->armed());
  }
  timer.fire();
  EXPECT_EQ(actions, 1) << "one quiet period after the last request";

  activity();
  EXPECT_TRUE(period->armed()) << "new activity arms it again";
  timer.fire();
  EXPECT_EQ(actions, 2);
}

TEST_F(QuietPeriodTest, ActivityFromAnotherThreadArmsItThroughTheEventLoopAndOutlivesTheObject) {
  std::thread([activity = activity] { activity(); }).join();
  EXPECT_TRUE(test::waitUntil([&] { return period->armed(); })) << "the other thread's activity armed nothing";
  timer.fire();
  EXPECT_EQ(actions, 1);

  // A thread that still calls the function after the object has gone (the endpoint's, at quit).
  std::thread([activity = activity] { activity(); }).join();
  period.reset();
  QCoreApplication::processEvents();
  activity();
  EXPECT_EQ(actions, 1);
}

}  // namespace
