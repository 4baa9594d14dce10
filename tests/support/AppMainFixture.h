#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "QmlWarningLog.h"
#include "Screenshots.h"
#include "TestHelpers.h"
#include "core/di/RootContainer.h"
#include "core/platform/ModuleHost.h"
#include "core/startup/AppMain.h"
#include "core/theme/ThemeProvider.h"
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
    // Transitions still running end first: the animation timer outlives the engine, and an animation whose item
    // is deleted by hand mid-run crashes the timer's next tick, in the next test.
    settle(350);
    // The module's items go before the engine, and the engine before the scopes it reads.
    const auto items = window.contentItem()->childItems();
    for (QQuickItem* item : items) delete item;
    engine.reset();
    app.reset();
    // What the shell handed to deleteLater goes now, while the application still stands: left to the end of the
    // process, it is destroyed after the application and aborts on the font database.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
    options.startup.databaseLockWait = databaseLockWait;
    options.onFailure = [this](const QString& error) { failures.append(error); };
    options.analytics = &recordingAnalytics;
    app = std::make_unique<AppMain>(host, std::move(options));
    ASSERT_TRUE(app->start()) << app->error().toStdString();
  }
  // Starts with `preferences` and waits for the main view.
  void startOn(const QByteArray& preferences) {
    ASSERT_NO_FATAL_FAILURE(writePreferences(preferences));
    ASSERT_NO_FATAL_FAILURE(start(mcpPort));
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
  // Opens a page of the home shell through its rail entry on the desktop layout, or through its pill on mobile,
  // the pill row scrolled to show it first (the row holds more than it shows), once the bar has laid itself out
  // and brought the current page's pill into view.
  void openShellPage(const QString& page) {
    if (window.width() >= 900) return tapNamed("rail-" + page);
    QQuickItem* pill = waitFor("pill-" + page);
    ASSERT_NE(pill, nullptr) << "no pill " << page.toStdString();
    settle();
    QQuickItem* row = pill->parentItem();
    while (row != nullptr && !row->inherits("QQuickFlickable")) row = row->parentItem();
    ASSERT_NE(row, nullptr);
    // The bar brings the current page's pill back into view when its pills change width (fonts, a language):
    // scroll again until the pill stays in sight.
    const auto inSight = [&] {
      const QRectF shown = pill->mapRectToItem(row, QRectF(0, 0, pill->width(), pill->height()));
      return shown.left() >= 0 && shown.right() <= row->width();
    };
    for (int attempt = 0; attempt < 5 && (attempt == 0 || !inSight()); ++attempt) {
      const double x = pill->mapToItem(row->property("contentItem").value<QQuickItem*>(), QPointF(0, 0)).x();
      const double end = row->property("contentWidth").toDouble() - row->width();
      row->setProperty("contentX", std::clamp(x - 16, 0.0, std::max(end, 0.0)));
      settle();
    }
    tap(pill);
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
  // The item that has the keyboard focus.
  [[nodiscard]] QQuickItem* focused() const { return window.activeFocusItem(); }
  // Whether the focused item is the item named `name` or lies inside it.
  [[nodiscard]] bool focusIn(const QString& name) const {
    QQuickItem* item = focused();
    return item != nullptr && (item->objectName() == name || isInside(item, name));
  }
  // Presses Tab (or Shift+Tab) until the focus is in the item named `name`; false after `limit` presses.
  bool tabTo(const QString& name, bool forward = true, int limit = 40) {
    for (int i = 0; i < limit && !focusIn(name); ++i) press(Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
    return focusIn(name);
  }
  // Whether the focus ring drawn inside `item` (its own, not a child control's) shows.
  [[nodiscard]] static bool ringShown(QQuickItem* item) {
    if (item == nullptr) return false;
    for (QQuickItem* child : item->childItems())
      if (child->objectName() == "focusRing") return child->isVisible();
    return false;
  }
  // Lets animations and queued work settle.
  void settle(int ms = 300) { QTest::qWait(ms); }

  // Presses the item's centre long enough to count as a long press, then lets go.
  void longPress(QQuickItem* item) {
    ASSERT_NE(item, nullptr);
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::qWait(900);
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, centre);
    settle();
  }
  // Drags the pointer on the window from `from` to `to` and rests before letting go, so that it flings nothing.
  void dragOnWindow(QPoint from, QPoint to) {
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from);
    constexpr int steps = 6;
    for (int i = 1; i <= steps; ++i) {
      QTest::mouseMove(&window, from + (to - from) * i / steps);
      QTest::qWait(16);
    }
    QTest::qWait(80);
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, to);
    QCoreApplication::processEvents();
  }
  // Scrolls the nearest flickable around `item` so that the item shows near its top, as a user's wheel would.
  void scrollIntoView(QQuickItem* item) {
    ASSERT_NE(item, nullptr);
    QQuickItem* flickable = item->parentItem();
    while (flickable != nullptr && !flickable->inherits("QQuickFlickable")) flickable = flickable->parentItem();
    ASSERT_NE(flickable, nullptr);
    auto* content = flickable->property("contentItem").value<QQuickItem*>();
    const double top = item->mapToItem(content, QPointF(0, 0)).y() - 80;
    const double end = flickable->property("contentHeight").toDouble() - flickable->height();
    flickable->setProperty("contentY", std::clamp(top, 0.0, std::max(end, 0.0)));
    settle();
  }
  // Replaces the text of the field named `objectName` as the user would: focus, select all, type.
  void retype(const QString& objectName, const QString& text) {
    ASSERT_NO_FATAL_FAILURE(tapNamed(objectName));
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_Backspace);
    type(text);
  }
  [[nodiscard]] QString fieldText(const QString& objectName) const {
    QQuickItem* field = find(objectName);
    return field ? field->property("text").toString() : QString();
  }
  [[nodiscard]] static QRectF sceneRect(QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
  }
  // Switches the running module's theme to dark or light, as the settings' toggle does.
  void setDark(bool dark) {
    auto* theme = engine->singletonInstance<ThemeProvider*>(qmlTypeId("Vellora", 1, 0, "ThemeProvider"));
    ASSERT_NE(theme, nullptr);
    if (theme->dark() != dark) theme->toggleTheme();
  }
  // Saves the window as `name` once it has settled, when screenshots are asked for (saveScreenshot).
  void shoot(const QString& name) {
    if (screenshotFolder().isEmpty()) return;
    settle(500);
    saveScreenshot(window.grabWindow(), name);
  }

  // The visible items named `objectName`, top to bottom on the window; only those inside a visible item named
  // `container` when one is given.
  [[nodiscard]] std::vector<QQuickItem*> itemsNamed(const QString& objectName, const QString& container = {}) const {
    std::vector<QQuickItem*> items;
    (void)findWhere([&](QQuickItem* item) {
      if (item->objectName() == objectName && (container.isEmpty() || isInside(item, container))) items.push_back(item);
      return false;
    });
    std::stable_sort(items.begin(), items.end(), [](QQuickItem* a, QQuickItem* b) {
      return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
    });
    return items;
  }
  // The titles of the task cards shown (in `container`, when given), top to bottom.
  [[nodiscard]] QStringList tileTitles(const QString& container = {}) const {
    QStringList titles;
    for (QQuickItem* tile : itemsNamed("todoTile", container)) titles << tile->property("title").toString();
    return titles;
  }
  // The task card titled `title` (inside the visible item named `container`, when given: a modal over the page's
  // own cards).
  [[nodiscard]] QQuickItem* tile(const QString& title, const QString& container = {}) const {
    for (QQuickItem* item : itemsNamed("todoTile", container))
      if (item->property("title").toString() == title) return item;
    return nullptr;
  }
  // Whether `item` lies inside an item named `container`.
  [[nodiscard]] static bool isInside(QQuickItem* item, const QString& container) {
    for (QQuickItem* parent = item->parentItem(); parent; parent = parent->parentItem())
      if (parent->objectName() == container) return true;
    return false;
  }

  QTemporaryDir dir;
  ScriptedPlatformChannel channel;
  QQuickWindow window;
  std::unique_ptr<QQmlEngine> engine = std::make_unique<QQmlEngine>();
  ModuleHost host{engine.get(), &window, &channel, {}};
  std::unique_ptr<AppMain> app;
  // How long the next start() waits for a database that another program holds locked.
  std::chrono::milliseconds databaseLockWait{30000};
  // The endpoint's port for startOn; 0 takes any free one.
  int mcpPort = 0;
  std::shared_ptr<NotificationService> notifications;  // null: the desktop's
  QStringList failures;
  std::vector<std::string> events;
  RecordingAnalytics recordingAnalytics{events};
  QStringList log;
  QmlWarningLog qmlWarnings;
  QtMessageHandler previousHandler = nullptr;
};

}  // namespace vellora::test
