#include <gtest/gtest.h>

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QSignalSpy>
#include <cstring>

#include "EngineWindow.h"
#include "TestHelpers.h"
#include "X11Probe.h"

using namespace vellora;
using namespace vellora::runner;

namespace {

class FixedDpi final : public ScreenDpi {
 public:
  explicit FixedDpi(double dpi, QRect available = {}) : dpi_(dpi), available_(available) {}
  [[nodiscard]] double dpiNear(QPoint) const override { return dpi_; }
  [[nodiscard]] QRect availableNear(QPoint) const override { return available_; }

 private:
  double dpi_;
  QRect available_;
};

class SettableColorScheme final : public SystemColorScheme {
 public:
  [[nodiscard]] std::optional<unsigned> colorScheme() const override { return value; }
  void set(unsigned v) {
    value = v;
    emit changed();
  }
  std::optional<unsigned> value;
};

struct Window {
  std::unique_ptr<EngineWindow> window;
  SettableColorScheme* scheme = nullptr;
};

// A window over the fake module in `mode`, at a fixed DPI, with no plugins touching the desktop.
Window makeWindow(const char* mode, double dpi = kBaseDpi, int timeoutMs = kFirstFrameTimeoutMs,
                  const QString& module = QStringLiteral(VELLORA_FAKE_MODULE), QRect available = {}) {
  qputenv("VELLORA_FAKE_MODULE_MODE", mode);
  WindowServices services;
  services.screenDpi = std::make_unique<FixedDpi>(dpi, available);
  auto scheme = std::make_unique<SettableColorScheme>();
  Window made{nullptr, scheme.get()};
  services.colorScheme = std::move(scheme);
  services.firstFrameTimeoutMs = timeoutMs;
  made.window = std::make_unique<EngineWindow>(EngineProject{module, {"--flag"}}, std::move(services));
  return made;
}

bool waitForFirstFrame(EngineWindow& window) {
  QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
  return test::waitUntil([&] { return window.isExposed() && frames.count() > 0; }, 10000);
}

TEST(EngineWindowTest, NativeRectangleFollowsTheScreenDpi) {
  for (const double dpi : {96.0, 120.0, 144.0}) {
    auto made = makeWindow("content", dpi);
    ASSERT_TRUE(made.window->create(kWindowTitle, kWindowOrigin, kWindowSize)) << made.window->error().toStdString();
    ASSERT_TRUE(waitForFirstFrame(*made.window));
    EXPECT_EQ(test::nativeGeometry(*made.window), scaledWindowRect(kWindowOrigin, kWindowSize, dpi)) << dpi;
    EXPECT_EQ(made.window->title(), "Vellora");
  }
}

// A font DPI of 192 doubles the window, which then would not fit a 1600 x 900 screen.
TEST(EngineWindowTest, TheFirstWindowFitsTheScreensFreeArea) {
  auto made = makeWindow("content", 192, kFirstFrameTimeoutMs, QStringLiteral(VELLORA_FAKE_MODULE), {0, 0, 1600, 900});
  ASSERT_TRUE(made.window->create(kWindowTitle, kWindowOrigin, kWindowSize)) << made.window->error().toStdString();
  ASSERT_TRUE(waitForFirstFrame(*made.window));
  EXPECT_EQ(test::nativeGeometry(*made.window), QRect(20, 20, 1560, 860));
}

TEST(EngineWindowTest, CarriesTheVelloraIconToTheDesktop) {
  auto made = makeWindow("content");
  ASSERT_TRUE(made.window->create(kWindowTitle, kWindowOrigin, kWindowSize)) << made.window->error().toStdString();
  const QIcon icon = made.window->icon();
  ASSERT_FALSE(icon.isNull());
  for (const int size : {16, 32, 48, 256}) EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
  // The amber tile, drawn without any SVG plug-in at run time.
  EXPECT_EQ(icon.pixmap(QSize(64, 64)).toImage().pixelColor(32, 10), QColor(0xFF, 0xC1, 0x07));

  // What the window manager and the task bar read: _NET_WM_ICON, each image as width, height, then its pixels.
  const QByteArray property = test::textProperty(*made.window, "_NET_WM_ICON");
  ASSERT_GE(property.size(), 8);
  std::uint32_t firstSize[2];
  std::memcpy(firstSize, property.constData(), sizeof firstSize);
  EXPECT_GT(firstSize[0], 0u);
  EXPECT_EQ(firstSize[0], firstSize[1]);
}

TEST(EngineWindowTest, StaysHiddenUntilTheModuleHasAScene) {
  auto made = makeWindow("deferred");
  QSignalSpy shown(made.window.get(), &EngineWindow::shownOnFirstFrame);
  ASSERT_TRUE(made.window->create(kWindowTitle, kWindowOrigin, kWindowSize));
  EXPECT_FALSE(made.window->isVisible());
  ASSERT_TRUE(test::waitUntil([&] { return shown.count() == 1; }));
  EXPECT_FALSE(shown.at(0).at(0).toBool());
  EXPECT_TRUE(made.window->isVisible());
}

TEST(EngineWindowTest, ShowsAfterTheTimeoutWhenNoSceneComes) {
  auto made = makeWindow("empty", kBaseDpi, 20);
  QSignalSpy shown(made.window.get(), &EngineWindow::shownOnFirstFrame);
  ASSERT_TRUE(made.window->create(kWindowTitle, kWindowOrigin, kWindowSize));
  ASSERT_TRUE(test::waitUntil([&] { return shown.count() == 1; }));
  EXPECT_TRUE(shown.at(0).at(0).toBool());
  EXPECT_TRUE(made.window->isVisible());
}

TEST(EngineWindowTest, AModuleThatCannotStartLeavesNoWindow) {
  struct Case {
    const char* mode;
    QString module;
    QString error;
  };
  const Case cases[] = {
      {"fail", VELLORA_FAKE_MODULE, "The application module did not start (code 2)"},
      {"content", "/nonexistent/data/libapp.so", "Cannot load the application module /nonexistent/data/libapp.so"},
  };
  for (const Case& c : cases) {
    auto made = makeWindow(c.mode, kBaseDpi, 20, c.module);
    EXPECT_FALSE(made.window->create(kWindowTitle, kWindowOrigin, kWindowSize));
    EXPECT_TRUE(made.window->error().startsWith(c.error)) << made.window->error().toStdString();
    QCoreApplication::processEvents();
    EXPECT_FALSE(made.window->isVisible());
  }
}

TEST(EngineWindowTest, ThemeVariantHintFollowsTheDesktopAtRunTime) {
  qputenv("VELLORA_FAKE_MODULE_MODE", "content");
  WindowServices services;
  auto scheme = std::make_unique<SettableColorScheme>();
  SettableColorScheme* desktop = scheme.get();
  desktop->value = 1;
  services.colorScheme = std::move(scheme);
  EngineWindow window(EngineProject{VELLORA_FAKE_MODULE, {}}, std::move(services));
  ASSERT_TRUE(window.create(kWindowTitle, kWindowOrigin, kWindowSize));
  EXPECT_EQ(test::textProperty(window, "_GTK_THEME_VARIANT"), "dark");
  desktop->set(2);
  EXPECT_EQ(test::textProperty(window, "_GTK_THEME_VARIANT"), "light");
  desktop->set(1);
  EXPECT_EQ(test::textProperty(window, "_GTK_THEME_VARIANT"), "dark");
}

TEST(EngineWindowTest, TheRealModuleDrawsItsLoadingScreenThenItsFirstPage) {
  QCoreApplication::setApplicationVersion(VELLORA_VERSION);  // as the runner's main sets it
  auto made = makeWindow("", kBaseDpi, kFirstFrameTimeoutMs, QStringLiteral(VELLORA_APP_MODULE));
  ASSERT_TRUE(made.window->create(kWindowTitle, kWindowOrigin, kWindowSize)) << made.window->error().toStdString();
  ASSERT_TRUE(waitForFirstFrame(*made.window));
  const QImage shot = made.window->grabWindow();
  QDir().mkpath(VELLORA_SCREENSHOT_DIR);
  ASSERT_TRUE(shot.save(QDir(VELLORA_SCREENSHOT_DIR).filePath("daybrook-window.png")));
  ASSERT_EQ(shot.size(), QSize(1280, 720));
  EXPECT_EQ(shot.pixelColor(20, 20), QColor(Qt::white));

  // The first page names itself in dark text across the middle; until then only the amber ring is there.
  const auto darkPixelsAcrossTheMiddle = [](const QImage& image) {
    int dark = 0;
    for (int x = 0; x < image.width(); x += 2) {
      if (image.pixelColor(x, image.height() / 2).lightness() < 128) ++dark;
    }
    return dark;
  };
  QImage page;
  EXPECT_TRUE(test::waitUntil(
      [&] {
        page = made.window->grabWindow();
        return darkPixelsAcrossTheMiddle(page) > 0;
      },
      20000))
      << "no first page drawn";
  page.save(QDir(VELLORA_SCREENSHOT_DIR).filePath("daybrook-first-page.png"));
}

}  // namespace
