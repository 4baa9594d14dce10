#include <gtest/gtest.h>

#include "DebugLog.h"
#include "FakeAnalyticsSender.h"
#include "TestHelpers.h"
#include "core/analytics/AmplitudeAnalytics.h"
#include "core/analytics/Analytics.h"
#include "core/analytics/AppMetricaAnalytics.h"
#include "core/analytics/MultiAnalytics.h"

using namespace vellora;
using vellora::test::DebugLog;
using vellora::test::FakeAnalyticsSender;

namespace {

TEST(AnalyticsTest, TheDesktopFacadeRecordsAndSendsNothing) {
  DebugLog log;
  EXPECT_FALSE(analyticsSettingsForBuild().enabled);
  BaseAnalytics& facade = analytics();
  EXPECT_EQ(facade.className(), "NoOtpAnalytics");
  EXPECT_EQ(&facade, &analytics());
  test::await(facade.initialize());
  for (const char* event : {"todo_created", "todo_updated", "todo_deleted", "todo_rescheduled"}) facade.logEvent(event);
  facade.sendToServer();
  QCoreApplication::processEvents();
  EXPECT_TRUE(DebugLog::lines().filter("Sending events to server").isEmpty());

  // Analytics switched on but no transport: still nothing can leave.
  auto unsent = createAnalytics({true, "am", "amp"}, nullptr);
  EXPECT_EQ(unsent->className(), "NoOtpAnalytics");
}

TEST(AnalyticsTest, WithAnalyticsOnOneEventReachesAppMetricaFirstThenAmplitude) {
  auto sender = std::make_shared<FakeAnalyticsSender>();
  auto facade = createAnalytics({true, "appmetrica-key", "amplitude-key"}, sender);
  auto* multi = dynamic_cast<MultiAnalytics*>(facade.get());
  ASSERT_NE(multi, nullptr);
  ASSERT_EQ(multi->members().size(), 2u);
  EXPECT_EQ(multi->members()[0]->className(), "AppMetricaAnalytics");
  EXPECT_EQ(multi->members()[1]->className(), "AmplitudeAnalytics");
  const auto& amplitude = dynamic_cast<const AmplitudeAnalytics&>(*multi->members()[1]).client().configuration();
  EXPECT_EQ(amplitude.flushQueueSize, 30);
  EXPECT_EQ(amplitude.flushIntervalMillis, 30000);
  EXPECT_EQ(amplitude.flushMaxRetries, 5);
  EXPECT_EQ(amplitude.serverZone, "US");

  test::await(facade->initialize());
  facade->logEvent("todo_created");
  facade->sendToServer();
  ASSERT_EQ(sender->batches.size(), 2u);
  EXPECT_EQ(sender->batches[0].service, "appmetrica");
  EXPECT_EQ(sender->body(0)["api_key"], "appmetrica-key");
  EXPECT_EQ(sender->body(0)["events"][0]["name"], "todo_created");
  EXPECT_EQ(sender->batches[1].service, "amplitude");
  EXPECT_EQ(sender->body(1)["api_key"], "amplitude-key");
  EXPECT_EQ(sender->body(1)["events"][0]["event_type"], "todo_created");
  EXPECT_EQ(sender->body(1)["events"].size(), 1u);  // only the name travels
}

// Writes each call into a shared journal.
class JournalAnalytics final : public BaseAnalytics {
 public:
  JournalAnalytics(QString name, QStringList& journal) : name_(std::move(name)), journal_(journal) {}
  QFuture<void> initialize() override {
    journal_.append(name_ + ".initialize");
    return QFuture<void>();  // never completes: the multi facade must not wait for it
  }
  void logEvent(const QString& event) override { journal_.append(name_ + "." + event); }
  void sendToServer() override { journal_.append(name_ + ".send"); }
  [[nodiscard]] QString className() const override { return name_; }

 private:
  QString name_;
  QStringList& journal_;
};

TEST(AnalyticsTest, MultiFacadePassesEveryCallToItsMembersInOrderWithoutWaiting) {
  QStringList journal;
  std::vector<std::unique_ptr<BaseAnalytics>> members;
  members.push_back(std::make_unique<JournalAnalytics>("first", journal));
  members.push_back(std::make_unique<JournalAnalytics>("second", journal));
  MultiAnalytics multi(std::move(members));
  EXPECT_TRUE(multi.initialize().isFinished());
  multi.logEvent("open_support");
  multi.sendToServer();
  const QStringList expected{"first.initialize",    "second.initialize", "first.open_support",
                             "second.open_support", "first.send",        "second.send"};
  EXPECT_EQ(journal, expected);
}

TEST(AnalyticsTest, InitializedFacadeSendsPeriodicallyAndSaysSo) {
  DebugLog log;
  auto sender = std::make_shared<FakeAnalyticsSender>();
  AmplitudeAnalytics facade(std::make_unique<AmplitudeClient>(AmplitudeConfig{"key"}, sender),
                            std::chrono::milliseconds(5));
  facade.logEvent("onboarding_complete");
  test::await(facade.initialize());
  ASSERT_TRUE(test::waitUntil([&] { return !sender->batches.empty(); }));
  EXPECT_TRUE(DebugLog::lines().contains("AmplitudeAnalytics: Sending events to server"));
  EXPECT_EQ(sender->body(0)["events"][0]["event_type"], "onboarding_complete");
}

TEST(AnalyticsTest, AppMetricaNeedsItsKeyAndKeepsEventsWhenASendFails) {
  auto sender = std::make_shared<FakeAnalyticsSender>();
  AppMetricaAnalytics keyless(std::make_unique<AppMetricaClient>(sender), AppMetricaConfig{});
  EXPECT_EQ(test::errorOf(keyless.initialize()), "AppMetrica cannot start without its service key");

  auto client = std::make_unique<AppMetricaClient>(sender, [] { return qint64(1000); });
  AppMetricaClient& appMetrica = *client;
  AppMetricaAnalytics facade(std::move(client), AppMetricaConfig{"key"});
  test::await(facade.initialize());
  sender->failing = true;
  facade.logEvent("todo_created");
  facade.sendToServer();
  ASSERT_TRUE(test::waitUntil([&] { return sender->batches.size() == 1; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(appMetrica.bufferedEvents(), 1);
  sender->failing = false;
  ASSERT_TRUE(test::waitUntil([&] {
    facade.sendToServer();
    return appMetrica.bufferedEvents() == 0;
  }));
  EXPECT_EQ(sender->body(sender->batches.size() - 1)["events"][0]["timestamp"], 1000);
}

}  // namespace
