/*
 * Drives the notification permission dialog and the reminder selector with real mouse clicks in a
 * QML window. The base fixture loads the window with theme and locale attached, and its tests open
 * the dialog over the page and follow a future that finishes when the dialog closes. The fake
 * service leaves a settings request pending until the test completes it, so the states in between
 * can be checked. The platform tests reach the same dialog through a fake channel's handler, and
 * the selector tests reach it by picking a row without permission.
 */
#include <QtQml/qqml.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QPromise>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "FakeLocalNotifications.h"
#include "Screenshots.h"
#include "TestHelpers.h"
#include "core/theme/ThemeProvider.h"
#include "core/theme/ThemeRepository.h"
#include "core/theme/ThemeScope.h"
#include "core/ui/ObservableValue.h"
#include "core/utils/Futures.h"
#include "fakes/ThemeTestSupport.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "features/notification/data/NotificationService.h"
#include "features/notification/presentation/AlertRequestNotification.h"
#include "features/notification/presentation/NotificationAtSelectorModel.h"

namespace vellora {
namespace {

using test::await;
using test::waitUntil;

// The notification service with a permission the test sets and a settings request that it completes or fails.
class SettingsRequestService final : public NotificationService {
 public:
  // Read on each checkPermission call, so a test can set it at any point before a pick. Picks
  // count as not permitted unless a test says otherwise.
  bool permitted = false;
  // Null until settings are first requested. Each further request replaces the promise, so a test
  // has to complete the current one first.
  std::shared_ptr<QPromise<void>> request;
  int requests = 0;
  QFuture<bool> checkPermission() override { return readyFuture(permitted); }
  QFuture<void> openNotificationSettings() override {
    ++requests;
    request = std::make_shared<QPromise<void>>();
    // Started but not finished: whoever waits on the returned future stays pending until the test
    // calls finish().
    request->start();
    return request->future();
  }
};

// The dialog as QML draws it, in an offscreen window with the application's overlay layer.
class AlertRequestNotificationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stored before the LocaleChanger is built on this storage, because the tests compare English
    // texts.
    storage->strings["locale"] = "en";
    locale = std::make_unique<LocaleChanger>(*storage);
    engine.addImportPath("qrc:/");
    // Theme and locale are attached before the component is created, since the window's colour
    // already binds to ThemeProvider.
    ThemeProvider::attach(engine, theme);
    locale->attachTo(engine);
    QQmlComponent component(&engine);
    // The offset is in seconds: 600 / 60 gives the "10 minutes before" that the selector tests
    // expect. AppModalHost is declared last, so it stacks above the page.
    component.setData(R"(
        import QtQuick
        import Vellora
        Window {
            width: 1280; height: 720; visible: true
            color: ThemeProvider.scaffoldBackground
            Item {
                objectName: "page"
                anchors.fill: parent
                ObservableValue { id: offset; objectName: "offset"; value: 600 }
                NotificationAtSelector { objectName: "selector"; x: 40; y: 40; width: 320; valueNotifier: offset }
            }
            AppModalHost { anchors.fill: parent }
        })",
                      QUrl("qrc:/AlertRequestNotificationTest.qml"));
    // The cast gives null both when the QML fails to load and when its root is not a window.
    window.reset(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_NE(window, nullptr) << component.errorString().toStdString();
    // Until the window is exposed its items have no size yet.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    page = window->findChild<QQuickItem*>("page");
    ASSERT_NE(page, nullptr);
    // Pictures show the finished look, not a frame of a colour or size animation.
    themeProvider = engine.singletonInstance<ThemeProvider*>(qmlTypeId("Vellora", 1, 0, "ThemeProvider"));
    ASSERT_NE(themeProvider, nullptr);
    themeProvider->setAnimationDuration(0);
  }

  // Looks the item up anew on each call, because the dialog's items come and go. Null means no
  // such item exists now, which the tests use to tell whether the dialog is there.
  QQuickItem* find(const char* name) { return window->findChild<QQuickItem*>(name); }
  // Maps the item's centre to window coordinates: the selector at x 40 with width 320 is clicked
  // at x 200. A null item fails the test but returns only from this helper.
  void click(QQuickItem* item) {
    ASSERT_NE(item, nullptr);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
  }
  // The returned future finishes when the dialog closes. Events are processed once so that work
  // queued by the call has run before the test looks for the dialog.
  QFuture<void> open() {
    QFuture<void> closed = AlertRequestNotification::wrappedRoute(page, service);
    QCoreApplication::processEvents();
    return closed;
  }
  void saveScreenshot(const QString& name) {
    // Checked before the wait, so that runs without a picture folder do not spend the 120 ms.
    if (test::screenshotFolder().isEmpty()) return;
    // The kit's press animation (80 ms) also runs when a button takes its width.
    waitUntil([] { return false; }, 120);
    test::saveScreenshot(window->grabWindow(), name);
  }

  // Declared before theme and locale, which are built on it: members are constructed in this order
  // and destroyed in reverse.
  std::shared_ptr<test::MemoryStorage> storage = std::make_shared<test::MemoryStorage>();
  ThemeScope theme{std::make_shared<ThemeRepository>(storage, std::make_shared<test::FakeBrightnessSource>())};
  std::unique_ptr<LocaleChanger> locale;
  QQmlEngine engine;
  // Declared after the engine so that it is destroyed first, as QML objects must not outlive their
  // engine.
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
  // The card's removal is waited for separately, as the item can outlast the finished future by a
  // few events.
  ASSERT_TRUE(waitUntil([&] { return find("alertCard") == nullptr; }));
}

TEST_F(AlertRequestNotificationTest, TapOutsideDoesNotClose) {
  QFuture<void> closed = open();
  // A point near the window's corner, also clear of the selector, which starts at (40, 40).
  QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(10, 10));
  QCoreApplication::processEvents();
  EXPECT_FALSE(closed.isFinished());
  EXPECT_NE(find("alertCard"), nullptr);
}

TEST_F(AlertRequestNotificationTest, AllowClosesOnlyOnceTheSettingsRequestReturned) {
  QFuture<void> closed = open();
  click(find("allowButton"));
  ASSERT_EQ(service.requests, 1);
  // Gives a premature close the chance to show before the check that the dialog still waits.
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
  // The exception alone does not finish the future, so finish() is still needed.
  service.request->finish();
  // A dialog that stays open sends no signal, so the condition is never true and the full 50 ms
  // pass before the check.
  waitUntil([] { return false; }, 50);
  EXPECT_FALSE(closed.isFinished());
  click(find("dontAllowButton"));
  ASSERT_TRUE(waitUntil([&] { return closed.isFinished(); }));
}

TEST_F(AlertRequestNotificationTest, SettingsRequestFromThePlatformShowsTheDialog) {
  // The service's settings channel answers every other method at once and shows nothing.
  auto channel = std::make_shared<test::FakeLocalNotifications>();
  NotificationService notifications(channel);
  AlertRequestNotification::showOnRequest(notifications, page);
  ASSERT_TRUE(channel->settingsHandler);

  EXPECT_TRUE(channel->settingsHandler("somethingElse").isFinished());
  QCoreApplication::processEvents();
  EXPECT_EQ(find("alertCard"), nullptr);

  QFuture<void> answered = channel->settingsHandler("showNotificationSettings");
  QCoreApplication::processEvents();
  // The platform's call stays unanswered while the dialog is open, and closing it gives the
  // answer.
  EXPECT_FALSE(answered.isFinished());
  click(find("dontAllowButton"));
  ASSERT_TRUE(waitUntil([&] { return answered.isFinished(); }));
}

// A context in no window answers the platform's request with the reason; once the context is gone, nobody shows
// the dialog and a request is answered at once.
TEST_F(AlertRequestNotificationTest, SettingsRequestWithoutAWindowFailsAndEndsWithItsContext) {
  auto channel = std::make_shared<test::FakeLocalNotifications>();
  NotificationService notifications(channel);
  // A plain QObject has no window to lead to, unlike the page used in the other tests.
  auto context = std::make_unique<QObject>();
  AlertRequestNotification::showOnRequest(notifications, context.get());
  EXPECT_EQ(test::errorOf(channel->settingsHandler("showNotificationSettings")),
            "The notification dialog needs a window to open in");
  // Only the context goes; the service and the channel live on, so the handler can still be
  // called.
  context.reset();
  EXPECT_TRUE(channel->settingsHandler("showNotificationSettings").isFinished());
  QCoreApplication::processEvents();
  EXPECT_EQ(find("alertCard"), nullptr);
}

// The reminder selector in the editor's place: it shows the held offset and a pick goes through the permission.
class NotificationAtSelectorTest : public AlertRequestNotificationTest {
 protected:
  void SetUp() override {
    AlertRequestNotificationTest::SetUp();
    selector = find("selector");
    ASSERT_NE(selector, nullptr);
    // Hands the model the fixture's service, so that a pick asks the permission the test has set.
    selector->property("controller").value<NotificationAtSelectorModel*>()->setNotificationService(&service);
    offset = window->findChild<ObservableValue*>("offset");
    ASSERT_NE(offset, nullptr);
  }
  // Opens the list and picks its row `row` (45 px each, from the field's top edge).
  void pick(int row) {
    click(selector);
    ASSERT_TRUE(waitUntil([&] { return selector->property("open").toBool(); }));
    // The list lays out its rows on the next frame.
    waitUntil([] { return false; }, 50);
    // Aims at the middle of the row: row 4 spans 180 to 225 px, and 45 * 4 + 22 = 202 falls inside
    // it.
    const QPointF at = selector->mapToScene(QPointF(selector->width() / 2, 45 * row + 22));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, at.toPoint());
    QCoreApplication::processEvents();
  }
  // Gathers the text of each item visible at the moment of the call, including list rows while the
  // list is open, so tests look for one entry and not for an exact list.
  [[nodiscard]] QStringList shownTexts() {
    QStringList texts;
    for (auto* item : selector->findChildren<QQuickItem*>()) {
      if (item->isVisible() && item->property("text").isValid()) texts << item->property("text").toString();
    }
    return texts;
  }

  QQuickItem* selector = nullptr;
  ObservableValue* offset = nullptr;
};

TEST_F(NotificationAtSelectorTest, ShowsTheHeldOffsetAndWritesPermittedPicks) {
  EXPECT_TRUE(shownTexts().contains("10 minutes before"));
  service.permitted = true;
  pick(4);  // 1 hour before
  ASSERT_TRUE(waitUntil([&] { return offset->value().toLongLong() == 3'600; }));
  EXPECT_TRUE(waitUntil([&] { return shownTexts().contains("1 hour before"); }));
  pick(0);  // None
  // "None" is written as null. Comparing numbers would not tell it from 0, because a null value
  // also converts to 0.
  ASSERT_TRUE(waitUntil([&] { return offset->value().isNull(); }));
}

TEST_F(NotificationAtSelectorTest, PickWithoutPermissionOpensTheDialogAndKeepsTheOffset) {
  pick(1);
  ASSERT_TRUE(waitUntil([&] { return find("alertCard") != nullptr; }));
  // The refused pick must not reach the offset, which still holds its initial 600 while the dialog
  // is open.
  EXPECT_EQ(offset->value().toLongLong(), 600);
}

}  // namespace
}  // namespace vellora
