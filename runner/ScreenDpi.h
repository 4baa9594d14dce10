#pragma once

#include <QPoint>
#include <QRect>

namespace vellora::runner {

// The DPI of the screen nearest a point given in logical pixels, and that screen's area free of panels.
class ScreenDpi {
 public:
  virtual ~ScreenDpi() = default;
  [[nodiscard]] virtual double dpiNear(QPoint point) const = 0;
  // In device pixels; an invalid rectangle when no screen is known.
  [[nodiscard]] virtual QRect availableNear(QPoint) const { return {}; }
};

// Qt's view of the screens: 96 times the device pixel ratio that Qt uses there (from the desktop's scale
// setting, Xft.dpi or QT_SCALE_FACTOR), so a window at that DPI gets the same device pixels Qt draws with.
class QtScreenDpi final : public ScreenDpi {
 public:
  [[nodiscard]] double dpiNear(QPoint point) const override;
  [[nodiscard]] QRect availableNear(QPoint point) const override;
};

}  // namespace vellora::runner
