#include <gtest/gtest.h>

#include "core/ui/AppTooltipModel.h"

using namespace vellora;

namespace {

class AppTooltipModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model.setClock([this] { return now; });
    model.setText("Close");
  }
  void advance(qint64 ms) {
    now += ms;
    model.tick();
  }

  qint64 now = 1000;
  AppTooltipModel model;
};

TEST_F(AppTooltipModelTest, HoverShowsAfterTheDelayAndLeavingHides) {
  model.hoverEnter();
  advance(499);
  EXPECT_FALSE(model.visible());
  advance(1);
  EXPECT_TRUE(model.visible());
  model.hoverLeave();
  EXPECT_FALSE(model.visible());

  // Leaving before the delay cancels it.
  model.hoverEnter();
  advance(300);
  model.hoverLeave();
  advance(1000);
  EXPECT_FALSE(model.visible());
}

TEST_F(AppTooltipModelTest, ANoticeShowsAtOnceForItsTimeWhateverTheHover) {
  model.showFor(3000);
  EXPECT_TRUE(model.visible());
  model.hoverEnter();
  model.hoverLeave();
  EXPECT_TRUE(model.visible()) << "leaving does not end a notice";
  advance(2999);
  EXPECT_TRUE(model.visible());
  advance(1);
  EXPECT_FALSE(model.visible());

  model.showFor(3000);
  model.hide();
  EXPECT_FALSE(model.visible());
  advance(5000);
  EXPECT_FALSE(model.visible()) << "nothing comes back after a hide";

  model.setText("");
  model.showFor(3000);
  EXPECT_FALSE(model.visible()) << "without a text nothing shows";
}

TEST_F(AppTooltipModelTest, PressingHidesAHoverTooltipAndTapsAsUsual) {
  model.hoverEnter();
  advance(600);
  ASSERT_TRUE(model.visible());
  model.pointerDown();
  EXPECT_FALSE(model.visible());
  advance(200);
  model.pointerUp();
  EXPECT_FALSE(model.tapSwallowed());
  advance(2000);
  EXPECT_FALSE(model.visible()) << "no hover tooltip comes back until the pointer enters again";
}

TEST_F(AppTooltipModelTest, ALongPressShowsItKeepsItAfterTheReleaseAndSwallowsTheTap) {
  model.hoverEnter();
  model.pointerDown();
  advance(499);
  EXPECT_FALSE(model.visible());
  advance(1);
  EXPECT_TRUE(model.visible());
  EXPECT_TRUE(model.tapSwallowed());
  advance(3000);  // still held: it stays
  model.pointerUp();
  model.hoverLeave();  // a touch lifts off and leaves at once; the tooltip still stays its time
  advance(1499);
  EXPECT_TRUE(model.visible());
  advance(1);
  EXPECT_FALSE(model.visible());

  // The next short press is a tap again.
  model.pointerDown();
  advance(100);
  model.pointerUp();
  EXPECT_FALSE(model.tapSwallowed());
}

TEST_F(AppTooltipModelTest, APressThatLeavesTheControlIsNoLongPress) {
  model.pointerDown();
  advance(200);
  model.hoverLeave();
  advance(1000);
  EXPECT_FALSE(model.visible());
  EXPECT_FALSE(model.tapSwallowed());
}

TEST_F(AppTooltipModelTest, WithoutTextNothingShowsAndNoTapIsSwallowed) {
  model.setText("");
  model.hoverEnter();
  model.pointerDown();
  advance(5000);
  EXPECT_FALSE(model.visible());
  EXPECT_FALSE(model.tapSwallowed());

  // Clearing the text hides a tooltip on screen.
  model.pointerUp();
  model.setText("Back");
  model.hoverLeave();
  model.hoverEnter();
  advance(500);
  ASSERT_TRUE(model.visible());
  model.setText("");
  EXPECT_FALSE(model.visible());
}

}  // namespace
