#include "features/notification/presentation/AlertRequestNotification.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPromise>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqml.h>
#include <QTest>

#include "../../core/theme/ThemeTestSupport.h"
#include "TestHelpers.h"
#include "core/theme/ThemeProvider.h"
#include "core/theme/ThemeRepository.h"
#include "core/theme/ThemeScope.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "features/notification/data/NotificationService.h"

namespace vellora {
namespace {

using test::await;
using test::waitUntil;

// The notification service with a settings request that the test completes or fails.
class SettingsRequestService final : public NotificationService {
 public:
  std::shared_ptr<QPromise<void>> request;
  int requests = 0;
  QFuture<void> openNotificationSettings() override {
    ++requests;
    request = std::make_shared<QPromise<void>>();
    request->start();
    return request->future();
  }
};

// The dialog as QML draws it, in an offscreen window with the application's overlay layer.
class AlertRequestNotificationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    storage->strings["locale"] = "en";
    locale = std::make_unique<LocaleChanger>(*storage);
    engine.addImportPath("qrc:/");
    ThemeProvider::attach(engine, theme);
    locale->attachTo(engine);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Vellora
        Window {
            width: 1280; height: 720; visible: true
            color: ThemeProvider.scaffoldBackground
            Item { objectName: "page"; anchors.fill: parent }
            AppModalHost { anchors.fill: parent }
        })",
                      QUrl("qrc:/AlertRequestNotificationTest.qml"));
    window.reset(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_NE(window, nullptr) << component.errorString().toStdString();
    page = window->findChild<QQuickItem*>("page");
    ASSERT_NE(page, nullptr);
    // Pictures show the finished look, not a frame of a colour or size animation.
    themeProvider = engine.singletonInstance<ThemeProvider*>(qmlTypeId("Vellora", 1, 0, "ThemeProvider"));
    ASSERT_NE(themeProvider, nullptr);
    themeProvider->setAnimationDuration(0);
  }

  QQuickItem* find(const char* name) { return window->findChild<QQuickItem*>(name); }
  void click(QQuickItem* item) {
    ASSERT_NE(item, nullptr);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
  }
  QFuture<void> open() {
    QFuture<void> closed = AlertRequestNotification::wrappedRoute(page, service);
    QCoreApplication::processEvents();
    return closed;
  }
  void saveScreenshot(const QString& name) {
    const QString dir = QStringLiteral(VELLORA_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    // The kit's press animation (80 ms) also runs when a button takes its width.
    waitUntil([] { return false; }, 120);
    window->grabWindow().save(dir + "/" + name);
  }

  std::shared_ptr<test::MemoryStorage> storage = std::make_shared<test::MemoryStorage>();
  ThemeScope theme{std::make_shared<ThemeRepository>(storage, std::make_shared<test::FakeBrightnessSource>())};
  std::unique_ptr<LocaleChanger> locale;
  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window;
  QQuickItem* page = nullptr;
  ThemeProvider* themeProvider = nullptr;
  SettingsRequestService service;
};

TEST_F(AlertRequestNotificationTest, AsksWithItsTextsAndDontAllowCloses) {
  QFuture<void> closed = open();
  ASSERT_NE(find("alertCard"), nullptr);
  EXPECT_EQ(find("alertTitle")->property("text").toString(), "Allow Notifications?");
  EXPECT_EQ(find("alertMessage")->property("text").toString(),
            "To not forget about important tasks, allow the app to send you notifications.");
  saveScreenshot("AlertRequestNotification-light.png");
  await(theme.toggleTheme());
  ASSERT_TRUE(waitUntil([&] { return themeProvider->dark(); }));
  saveScreenshot("AlertRequestNotification-dark.png");

  click(find("dontAllowButton"));
  ASSERT_TRUE(waitUntil([&] { return closed.isFinished(); }));
  EXPECT_EQ(service.requests, 0);
  ASSERT_TRUE(waitUntil([&] { return find("alertCard") == nullptr; }));
}

TEST_F(AlertRequestNotificationTest, TapOutsideDoesNotClose) {
  QFuture<void> closed = open();
  QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(10, 10));
  QCoreApplication::processEvents();
  EXPECT_FALSE(closed.isFinished());
  EXPECT_NE(find("alertCard"), nullptr);
}

TEST_F(AlertRequestNotificationTest, AllowClosesOnlyOnceTheSettingsRequestReturned) {
  QFuture<void> closed = open();
  click(find("allowButton"));
  ASSERT_EQ(service.requests, 1);
  QCoreApplication::processEvents();
  EXPECT_FALSE(closed.isFinished());
  service.request->finish();
  ASSERT_TRUE(waitUntil([&] { return closed.isFinished(); }));
}

TEST_F(AlertRequestNotificationTest, FailedAllowLeavesTheDialogOpen) {
  QFuture<void> closed = open();
  click(find("allowButton"));
  ASSERT_NE(service.request, nullptr);
  service.request->setException(std::make_exception_ptr(std::runtime_error("no settings page")));
  service.request->finish();
  waitUntil([] { return false; }, 50);
  EXPECT_FALSE(closed.isFinished());
  click(find("dontAllowButton"));
  ASSERT_TRUE(waitUntil([&] { return closed.isFinished(); }));
}

TEST_F(AlertRequestNotificationTest, SettingsRequestFromThePlatformShowsTheDialog) {
  // The service's settings channel answers every other method at once and shows nothing.
  struct Channel final : LocalNotifications {
    std::function<QFuture<void>(const QString&)> handler;
    QFuture<bool> initialize(const LocalNotificationSettings&) override { return QtFuture::makeReadyFuture(true); }
    QFuture<void> zonedSchedule(std::int64_t, const QString&, const QString&, const QDateTime&) override {
      return QtFuture::makeReadyFuture();
    }
    QFuture<void> cancel(std::int64_t) override { return QtFuture::makeReadyFuture(); }
    QFuture<void> cancelAll() override { return QtFuture::makeReadyFuture(); }
    QFuture<bool> areNotificationsEnabled() override { return QtFuture::makeReadyFuture(true); }
    QFuture<void> openNotificationSettings() override { return QtFuture::makeReadyFuture(); }
    void setSettingsHandler(std::function<QFuture<void>(const QString&)> h) override { handler = std::move(h); }
  };
  auto channel = std::make_shared<Channel>();
  NotificationService notifications(channel);
  notifications.setSettingsCallback(page);
  ASSERT_TRUE(channel->handler);

  EXPECT_TRUE(channel->handler("somethingElse").isFinished());
  QCoreApplication::processEvents();
  EXPECT_EQ(find("alertCard"), nullptr);

  QFuture<void> answered = channel->handler("showNotificationSettings");
  QCoreApplication::processEvents();
  EXPECT_FALSE(answered.isFinished());
  click(find("dontAllowButton"));
  ASSERT_TRUE(waitUntil([&] { return answered.isFinished(); }));
}

}  // namespace
}  // namespace vellora
