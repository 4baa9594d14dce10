#include "ScreenDpi.h"

#include <QGuiApplication>
#include <QScreen>

#include "RunnerRules.h"

namespace vellora::runner {

double QtScreenDpi::dpiNear(QPoint point) const {
  QScreen* screen = QGuiApplication::screenAt(point);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen == nullptr ? kBaseDpi : kBaseDpi * screen->devicePixelRatio();
}

}  // namespace vellora::runner
