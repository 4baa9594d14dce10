#include "ScreenDpi.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "RunnerRules.h"

namespace vellora::runner {

namespace {

QScreen* screenNear(QPoint point) {
  QScreen* screen = QGuiApplication::screenAt(point);
  return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

}  // namespace

double QtScreenDpi::dpiNear(QPoint point) const {
  QScreen* screen = screenNear(point);
  return screen == nullptr ? kBaseDpi : kBaseDpi * screen->devicePixelRatio();
}

QRect QtScreenDpi::availableNear(QPoint point) const {
  QScreen* screen = screenNear(point);
  // The offscreen platform's screen is a made-up 800×600 that nobody looks at: a window there keeps its size.
  if (screen == nullptr || QGuiApplication::platformName() == QLatin1String("offscreen")) return {};
  // Qt gives the area in logical pixels of that screen's ratio.
  const QRect area = screen->availableGeometry();
  const double ratio = screen->devicePixelRatio();
  return {int(std::lround(area.x() * ratio)), int(std::lround(area.y() * ratio)),
          int(std::lround(area.width() * ratio)), int(std::lround(area.height() * ratio))};
}

}  // namespace vellora::runner
