#pragma once

#include <QObject>

#include "core/theme/Brightness.h"

namespace vellora {

// The desktop's present light/dark preference. Reading it never blocks; `brightnessChanged` follows the desktop.
class SystemBrightnessSource : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~SystemBrightnessSource() override = default;

  [[nodiscard]] virtual Brightness brightness() const = 0;

 signals:
  void brightnessChanged();
};

}  // namespace vellora
