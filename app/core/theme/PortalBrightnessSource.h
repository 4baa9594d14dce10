#pragma once

#include <QDBusConnection>
#include <optional>

#include "core/platform/PortalColorScheme.h"
#include "core/theme/SystemBrightnessSource.h"

namespace vellora {

// The desktop's brightness from the XDG desktop portal's colour scheme (PortalColorScheme): 1 ("prefer dark") is
// dark; 0 (no preference), 2 ("prefer light"), no answer yet and no portal at all are light. The portal is asked
// when the source is made, without waiting for it, and followed from then on.
class PortalBrightnessSource final : public SystemBrightnessSource {
  Q_OBJECT

 public:
  explicit PortalBrightnessSource(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

  [[nodiscard]] Brightness brightness() const override { return brightness_; }
  [[nodiscard]] bool hasAnswered() const override { return answered_; }

  [[nodiscard]] static Brightness fromColorScheme(std::optional<unsigned> colorScheme);

 private:
  void follow();

  PortalColorScheme scheme_;
  Brightness brightness_ = Brightness::light;
  bool answered_ = false;
};

}  // namespace vellora
