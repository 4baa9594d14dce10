#include "EngineWindow.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <algorithm>
#include <cmath>

#include "RunnerRules.h"
#include "WindowIcon.h"

namespace vellora::runner {

EngineWindow::EngineWindow(EngineProject project) : EngineWindow(std::move(project), WindowServices{}) {}

EngineWindow::EngineWindow(EngineProject project, WindowServices services)
    : project_(std::move(project)), services_(std::move(services)) {
  if (!services_.colorScheme) services_.colorScheme = std::make_unique<PortalColorScheme>();
  firstFrameTimeout_.setSingleShot(true);
  connect(&firstFrameTimeout_, &QTimer::timeout, this, [this] { revealOnce(true); });
  connect(services_.colorScheme.get(), &SystemColorScheme::changed, this, &EngineWindow::applyTitleBarTheme);
}

EngineWindow::~EngineWindow() {
  // The module's items belong to the engine's contexts: they go before the engine does.
  const QObjectList heldBefore = QCoreApplication::instance()->children();
  const auto items = contentItem()->childItems();
  for (QQuickItem* item : items) delete item;
  deleteReleasedDelegates(heldBefore);
  engine_.reset();
}

void EngineWindow::deleteReleasedDelegates(const QObjectList& heldBefore) {
  // A view (a Repeater) taken out of the scene while the application quits does not delete its delegates: it
  // hands them to the application object and deletes them later. Past the event loop "later" would be the
  // application object's destructor, after the fonts and the platform have gone, where a binding that measures
  // text aborts the program. Each pass deletes one level of nested views, whose own delegates go over in turn.
  const auto handedOver = [&heldBefore] {
    const QObjectList held = QCoreApplication::instance()->children();
    return std::any_of(held.begin(), held.end(), [&](QObject* o) { return !heldBefore.contains(o); });
  };
  for (int pass = 0; pass < kMaxDelegateNesting && handedOver(); ++pass)
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool EngineWindow::create(const QString& title, QPoint origin, QSize size) {
  setTitle(title);
  setIcon(windowIcon());
  // A large font or scale setting can make the window bigger than the screen: it then shrinks to fit, keeping
  // the origin's distance from the screen's edges.
  const double dpi = services_.screenDpi->dpiNear(origin);
  const QRect scaled = scaledWindowRect(origin, size, dpi);
  const QRect device = fittedWindowRect(scaled, services_.screenDpi->availableNear(origin), scaled.x());
  const double ratio = devicePixelRatio();
  setGeometry(int(std::lround(device.x() / ratio)), int(std::lround(device.y() / ratio)),
              int(std::lround(device.width() / ratio)), int(std::lround(device.height() / ratio)));
  QQuickWindow::create();
  if (handle() == nullptr) {
    error_ = QStringLiteral("Cannot create the main window");
    return false;
  }
  placeNative(device);
  applyTitleBarTheme();
  return startEngine();
}

void EngineWindow::placeNative(const QRect& deviceRect) {
  // Qt rounds logical to device pixels; on X11 the window gets exactly the truncated device rectangle.
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return;
  const std::uint32_t values[] = {std::uint32_t(deviceRect.x()), std::uint32_t(deviceRect.y()),
                                  std::uint32_t(deviceRect.width()), std::uint32_t(deviceRect.height())};
  xcb_configure_window(x11->connection(), xcb_window_t(winId()),
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                       values);
  xcb_flush(x11->connection());
}

void EngineWindow::applyTitleBarTheme() {
  if (handle() == nullptr) return;
  if (const auto dark = darkTitleBarFor(services_.colorScheme->colorScheme())) {
    services_.titleBarTheme->apply(*this, *dark);
  }
}

bool EngineWindow::startEngine() {
  engine_ = std::make_unique<QQmlEngine>();
  engine_->addImportPath(QStringLiteral("qrc:/"));
  engine_->setIncubationController(incubationController());
  const ModuleEntryFunction entry = loader_.load(project_.modulePath);
  if (entry == nullptr) {
    error_ = loader_.error();
    return false;
  }
  registerPlugins(registry_, services_.plugins);
  host_ = ModuleHost{engine_.get(), this, &registry_, project_.arguments};
  showWhenReady();
  if (const int result = entry(&host_); result != 0) {
    firstFrameTimeout_.stop();
    error_ = QStringLiteral("The application module did not start (code %1)").arg(result);
    return false;
  }
  return true;
}

void EngineWindow::showWhenReady() {
  // A hidden Qt window draws nothing, so its first frame is the module's first scene: the window shows as
  // soon as the module has put an item into it, and renders that item as its first frame.
  connect(contentItem(), &QQuickItem::childrenChanged, this, [this] {
    if (!contentItem()->childItems().isEmpty()) {
      QMetaObject::invokeMethod(
          this, [this] { revealOnce(false); }, Qt::QueuedConnection);
    }
  });
  firstFrameTimeout_.start(services_.firstFrameTimeoutMs);
}

void EngineWindow::revealOnce(bool timedOut) {
  if (revealed_) return;
  revealed_ = true;
  firstFrameTimeout_.stop();
  show();
  connect(
      this, &QQuickWindow::frameSwapped, services_.colorScheme.get(), [this] { services_.colorScheme->start(); },
      Qt::SingleShotConnection);
  emit shownOnFirstFrame(timedOut);
}

}  // namespace vellora::runner
