/*
 * Checks that work a screen model hands to afterFirstFrame() waits for the event loop, runs once,
 * and is dropped if the model is destroyed first. setScope() leads to bind(), which queues the
 * work.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

#include "core/di/ProviderScope.h"
#include "core/ui/ScopedModel.h"

namespace vellora::test {
namespace {

// A screen model whose first load only counts its runs.
class FirstLoadModel : public ScopedModel {
 public:
  explicit FirstLoadModel(int& loads) : loads_(loads) {}

 protected:
  void bind(ProviderScope&) override {
    afterFirstFrame([this] { ++loads_; });
  }

 private:
  // A reference to the test's own counter, so the count can still be read after the model is
  // destroyed.
  int& loads_;
};

TEST(ScopedModelTest, AfterFirstFrameRunsOnceOnALaterTurnOfTheEventLoop) {
  ProviderScope scope;
  int loads = 0;
  FirstLoadModel model(loads);
  model.setScope(scope);
  EXPECT_EQ(loads, 0) << "not while the screen is being built";
  QCoreApplication::processEvents();
  EXPECT_EQ(loads, 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(loads, 1);
}

TEST(ScopedModelTest, AfterFirstFrameNeverRunsForAModelThatIsGone) {
  ProviderScope scope;
  int loads = 0;
  auto model = std::make_unique<FirstLoadModel>(loads);
  model->setScope(scope);
  // Destroyed while its work is still queued; running that work now would use a deleted model.
  model.reset();
  QCoreApplication::processEvents();
  EXPECT_EQ(loads, 0);
}

}  // namespace
}  // namespace vellora::test
