#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui/WheelStepCounter.h"

using namespace vellora;

namespace {

struct Case {
  const char* name;
  std::vector<int> deltas;
  std::vector<int> steps;  // what each delta returns
};

class WheelStepCounterTest : public ::testing::TestWithParam<Case> {};

TEST_P(WheelStepCounterTest, TurnsDeltasIntoWholeSteps) {
  WheelStepCounter counter;
  std::vector<int> steps;
  for (const int delta : GetParam().deltas) steps.push_back(counter.add(delta));
  EXPECT_EQ(steps, GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WheelStepCounterTest,
    ::testing::Values(Case{"NotchTowardsTheUserStepsForward", {-120, -120}, {1, 1}},
                      Case{"NotchAwayStepsBack", {120}, {-1}}, Case{"FastWheelGivesSeveralSteps", {-360}, {3}},
                      Case{"TouchpadDeltasAddUpAndCarryTheRest", {-50, -50, -50, -50, -50}, {0, 0, 1, 0, 1}},
                      Case{"TurningBackDropsWhatHadAddedUp", {-100, 30, 90}, {0, 0, -1}},
                      Case{"NoDeltaNoStep", {0, -119, 0}, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<Case>& tested) { return std::string(tested.param.name); });

}  // namespace
