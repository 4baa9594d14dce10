#pragma once

#include <QObject>

#include "core/theme/Brightness.h"

namespace vellora {

// The desktop's present light/dark preference. Reading it never blocks: a desktop that answers only later reads
// as light until then. `brightnessChanged` follows the desktop.
class SystemBrightnessSource : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~SystemBrightnessSource() override = default;

  [[nodiscard]] virtual Brightness brightness() const = 0;
  // Whether the desktop has answered yet; a source that knows at once always has.
  [[nodiscard]] virtual bool hasAnswered() const { return true; }

 signals:
  void brightnessChanged();
  // The desktop's first answer arrived (brightness() may be what it was before, light).
  void answered();
};

}  // namespace vellora
