#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/ui/AppHoldButtonModel.h"

using namespace vellora;

namespace {

class AppHoldButtonModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model.setClock([this] { return now; });
    model.setHoldDuration(10000);
  }
  void advance(qint64 ms) {
    now += ms;
    model.tick();
  }

  qint64 now = 1000;
  AppHoldButtonModel model;
  QSignalSpy completions{&model, &AppHoldButtonModel::holdCompleted};
};

TEST_F(AppHoldButtonModelTest, AnEarlyReleaseRunsTheBarBackAtItsShareOf300Ms) {
  model.pointerDown();
  EXPECT_TRUE(model.pressed());
  advance(5000);
  EXPECT_DOUBLE_EQ(model.progress(), 0.5);
  model.release();
  EXPECT_FALSE(model.pressed());
  EXPECT_TRUE(model.animating());
  advance(75);
  EXPECT_DOUBLE_EQ(model.progress(), 0.25);
  advance(75);
  EXPECT_DOUBLE_EQ(model.progress(), 0);
  EXPECT_FALSE(model.animating());
  EXPECT_EQ(completions.count(), 0);
}

TEST_F(AppHoldButtonModelTest, PressingAgainContinuesFromWhereTheBarIs) {
  model.pointerDown();
  advance(4000);
  model.release();
  advance(60);  // back from 0.4 to 0.2
  model.pointerDown();
  EXPECT_NEAR(model.progress(), 0.2, 1e-9);
  advance(8000);
  EXPECT_TRUE(model.completed());
  EXPECT_EQ(completions.count(), 1);
}

TEST_F(AppHoldButtonModelTest, CompletesExactlyOnceAndStaysFull) {
  model.pointerDown();
  advance(9999);
  EXPECT_EQ(completions.count(), 0);
  advance(1);
  EXPECT_EQ(completions.count(), 1);
  EXPECT_TRUE(model.completed());
  EXPECT_FALSE(model.animating());
  advance(5000);  // the pointer stays down
  model.release();
  advance(1000);
  model.pointerDown();
  advance(20000);
  model.release();
  EXPECT_DOUBLE_EQ(model.progress(), 1);
  EXPECT_EQ(completions.count(), 1);
}

TEST_F(AppHoldButtonModelTest, WhileLoadingPressesAreIgnoredButReleasesStillApply) {
  model.setIsLoading(true);
  model.pointerDown();
  EXPECT_FALSE(model.pressed());
  advance(20000);
  EXPECT_EQ(model.progress(), 0);
  model.setIsLoading(false);
  model.pointerDown();
  advance(1000);
  model.setIsLoading(true);
  model.release();
  EXPECT_FALSE(model.pressed());
  advance(300);
  EXPECT_EQ(model.progress(), 0);
}

}  // namespace
