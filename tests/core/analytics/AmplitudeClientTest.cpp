#include <gtest/gtest.h>

#include "FakeAnalyticsSender.h"
#include "TestHelpers.h"
#include "core/analytics/AmplitudeClient.h"

using namespace vellora;
using vellora::test::FakeAnalyticsSender;

namespace {

TEST(AmplitudeClientTest, AFullQueueIsSentAsOneBatch) {
  auto sender = std::make_shared<FakeAnalyticsSender>();
  AmplitudeClient client(AmplitudeConfig{"key"}, sender);
  test::await(client.isBuilt());
  EXPECT_EQ(client.flushIntervalTimerMs(), 30000);
  for (int i = 0; i < 29; ++i) client.track("nested_step_" + QString::number(i));
  EXPECT_TRUE(sender->batches.empty());
  client.track("nested_step_29");
  ASSERT_EQ(sender->batches.size(), 1u);
  EXPECT_EQ(sender->body(0)["events"].size(), 30u);
  ASSERT_TRUE(test::waitUntil([&] { return client.queuedEvents() == 0; }));
}

TEST(AmplitudeClientTest, AFailingBatchIsRetriedFiveTimesThenDropped) {
  auto sender = std::make_shared<FakeAnalyticsSender>();
  sender->failing = true;
  AmplitudeClient client(AmplitudeConfig{"key"}, sender);
  client.track("todo_created");
  // A flush while a send is still settling does nothing, so each round adds exactly one attempt.
  std::size_t attempts = 0;
  while (client.queuedEvents() > 0 && attempts < 10) {
    ASSERT_TRUE(test::waitUntil([&] {
      client.flush();
      return sender->batches.size() > attempts || client.queuedEvents() == 0;
    }));
    attempts = sender->batches.size();
  }
  EXPECT_EQ(client.queuedEvents(), 0);
  EXPECT_EQ(sender->batches.size(), 6u);  // the first attempt and five retries
}

}  // namespace
