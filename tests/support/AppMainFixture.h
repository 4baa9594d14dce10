#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "QmlWarningLog.h"
#include "TestHelpers.h"
#include "core/di/RootContainer.h"
#include "core/platform/ModuleHost.h"
#include "core/startup/AppMain.h"
#include "fakes/RecordingAnalytics.h"
#include "fakes/ScriptedPlatformChannel.h"
#include "fakes/ThemeTestSupport.h"
#include "features/notification/data/NotificationService.h"
#include "features/project/data/ProjectRepositoryImpl.h"

namespace vellora::test {

inline QStringList* capturedLog = nullptr;

inline void captureMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
  if (capturedLog != nullptr) capturedLog->append(message);
}

inline void saveScreenshot(const QImage& image, const QString& name) {
  QDir().mkpath(VELLORA_SCREENSHOT_DIR);
  image.save(QString(VELLORA_SCREENSHOT_DIR) + "/" + name);
}

// The module's start in an offscreen window, over a fake plugin channel and preferences the test writes. Any
// warning of the QML engine fails the test. The helpers below drive the window the way a user does: taps land
// on the window at an item's centre (so whatever covers the item gets them), keys go to the focused item.
class AppMainFixture : public ::testing::Test {
 public:
  void SetUp() override {
    // Each test starts on a database and a cache (the models' too) of its own.
    qputenv("XDG_DATA_HOME", dir.filePath("data").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", dir.filePath("cache").toLocal8Bit());
    QCoreApplication::setApplicationVersion(VELLORA_VERSION);
    channel.answers["timezone.getLocalTimezone"] = [](const QVariantMap&) { return QVariant("Europe/Berlin"); };
    engine->addImportPath("qrc:/");
    qmlWarnings.watch(*engine);
    window.resize(1280, 720);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.isExposed() && window.contentItem()->width() == 1280; }));
    capturedLog = &log;
    previousHandler = qInstallMessageHandler(captureMessage);
  }
  void TearDown() override {
    stopModule();
    qInstallMessageHandler(previousHandler);
    capturedLog = nullptr;
    EXPECT_TRUE(qmlWarnings.messages().isEmpty()) << qmlWarnings.messages().join("\n").toStdString();
  }

  // Ends the module's run the way the runner does, and readies a fresh engine for the next one.
  void restartModule() {
    stopModule();
    engine = std::make_unique<QQmlEngine>();
    engine->addImportPath("qrc:/");
    qmlWarnings.watch(*engine);
    host.engine = engine.get();
    failures.clear();
  }
  void stopModule() {
    // The module's items go before the engine, and the engine before the scopes it reads.
    const auto items = window.contentItem()->childItems();
    for (QQuickItem* item : items) delete item;
    engine.reset();
    app.reset();
  }

  void writePreferences(const QByteArray& json) {
    QFile file(dir.filePath("preferences.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(json);
  }

  void start(int mcpPort) {
    AppMain::Options options;
    options.startup.platform = RootPlatform{.channel = &channel,
                                            .preferencesFile = dir.filePath("preferences.json"),
                                            .brightness = std::make_shared<FakeBrightnessSource>(),
                                            .notifications = notifications};
    options.startup.mcpPort = mcpPort;
    options.onFailure = [this](const QString& error) { failures.append(error); };
    options.analytics = &recordingAnalytics;
    app = std::make_unique<AppMain>(host, std::move(options));
    ASSERT_TRUE(app->start()) << app->error().toStdString();
  }
  // Starts with `preferences` and waits for the main view.
  void startOn(const QByteArray& preferences) {
    ASSERT_NO_FATAL_FAILURE(writePreferences(preferences));
    ASSERT_NO_FATAL_FAILURE(start(0));
    ASSERT_TRUE(waitUntil([&] { return app->rootView().mainApp() != nullptr || !failures.isEmpty(); }))
        << log.join("\n").toStdString();
    ASSERT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();
  }

  [[nodiscard]] std::int64_t createProject(const QString& name) {
    return test::await(app->started().container->projectRepository->createProject(name)).id;
  }
  // Restarts on the home shell with `projects` created and the first one active, in the stored `locale` (empty:
  // none stored yet, the first start's language); `seed` may store more before the restart, `morePreferences`
  // are further JSON members (`"isDarkMode": true`).
  void startOnShell(const QStringList& projects = {"Home"}, const QByteArray& locale = "en",
                    const std::function<void(RootContainer&)>& seed = {}, const QByteArray& morePreferences = {}) {
    QByteArray preferences = locale.isEmpty() ? QByteArray(R"("onboarding_completed": true)")
                                              : R"("onboarding_completed": true, "locale": ")" + locale + '"';
    if (!morePreferences.isEmpty()) preferences += ", " + morePreferences;
    ASSERT_NO_FATAL_FAILURE(startOn("{" + preferences + "}"));
    std::int64_t active = 0;
    for (const QString& name : projects) {
      const std::int64_t id = createProject(name);
      if (active == 0) active = id;
    }
    if (seed) seed(*app->started().container);
    restartModule();
    ASSERT_NO_FATAL_FAILURE(startOn("{" + preferences + R"(, "active_project_id": )" +
                                    QByteArray::number(static_cast<qlonglong>(active)) + "}"));
    ASSERT_TRUE(test::waitUntil([&] { return currentRoute() == "/"; }));
  }

  [[nodiscard]] QString currentRoute() const {
    QQuickItem* main = app->rootView().mainApp();
    if (main == nullptr) return {};
    return main->property("navigator").value<QObject*>()->property("currentRouteName").toString();
  }

  // The first visible item named `objectName`, searched from the window's root (pages and modals alike).
  [[nodiscard]] QQuickItem* find(const QString& objectName) const {
    return findWhere([&](QQuickItem* item) { return item->objectName() == objectName; });
  }
  // The first visible item whose `text` property is `text`.
  [[nodiscard]] QQuickItem* findText(const QString& text) const {
    return findWhere([&](QQuickItem* item) { return item->property("text").toString() == text; });
  }
  [[nodiscard]] QQuickItem* findWhere(const std::function<bool(QQuickItem*)>& matches) const {
    std::function<QQuickItem*(QQuickItem*)> walk = [&](QQuickItem* item) -> QQuickItem* {
      if (!item->isVisible()) return nullptr;
      if (matches(item)) return item;
      for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = walk(child)) return found;
      }
      return nullptr;
    };
    return walk(window.contentItem());
  }
  // Waits for the visible item named `objectName`.
  QQuickItem* waitFor(const QString& objectName) {
    QQuickItem* item = nullptr;
    waitUntil([&] { return (item = find(objectName)) != nullptr; });
    return item;
  }

  // Clicks the window at the item's centre, as a pointer would, once the item has stopped moving (a page or a
  // modal sliding in) and no navigation stack is between pages (a stack takes no input then).
  void tap(QQuickItem* item) {
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(waitUntil([&] {
      return findWhere([](QQuickItem* i) { return i->inherits("QQuickStackView") && i->property("busy").toBool(); }) ==
             nullptr;
    }));
    const auto centreOf = [item] { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)); };
    QPointF centre = centreOf();
    for (int i = 0; i < 100; ++i) {
      QTest::qWait(20);
      const QPointF now = centreOf();
      if (now == centre) break;
      centre = now;
    }
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    QCoreApplication::processEvents();
  }
  void tapNamed(const QString& objectName) {
    QQuickItem* item = waitFor(objectName);
    ASSERT_NE(item, nullptr) << "no visible item " << objectName.toStdString();
    tap(item);
  }
  // Types ASCII text into the focused item.
  void type(const QString& text) {
    for (const QChar c : text) QTest::keyClick(&window, c.toLatin1());
    QCoreApplication::processEvents();
  }
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&window, key, modifiers);
    QCoreApplication::processEvents();
  }
  // Lets animations and queued work settle.
  void settle(int ms = 300) { QTest::qWait(ms); }

  QTemporaryDir dir;
  ScriptedPlatformChannel channel;
  QQuickWindow window;
  std::unique_ptr<QQmlEngine> engine = std::make_unique<QQmlEngine>();
  ModuleHost host{engine.get(), &window, &channel, {}};
  std::unique_ptr<AppMain> app;
  std::shared_ptr<NotificationService> notifications;  // null: the desktop's
  QStringList failures;
  std::vector<std::string> events;
  RecordingAnalytics recordingAnalytics{events};
  QStringList log;
  QmlWarningLog qmlWarnings;
  QtMessageHandler previousHandler = nullptr;
};

}  // namespace vellora::test
