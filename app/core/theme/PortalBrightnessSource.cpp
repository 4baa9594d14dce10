#include "core/theme/PortalBrightnessSource.h"

namespace vellora {

PortalBrightnessSource::PortalBrightnessSource(QDBusConnection bus, QObject* parent)
    : SystemBrightnessSource(parent), scheme_(std::move(bus)) {
  connect(&scheme_, &SystemColorScheme::changed, this, &PortalBrightnessSource::follow);
  scheme_.start();
}

Brightness PortalBrightnessSource::fromColorScheme(std::optional<unsigned> colorScheme) {
  return colorScheme == 1u ? Brightness::dark : Brightness::light;
}

void PortalBrightnessSource::follow() {
  const Brightness brightness = fromColorScheme(scheme_.colorScheme());
  if (brightness != brightness_) {
    brightness_ = brightness;
    emit brightnessChanged();
  }
  if (!answered_) {
    answered_ = true;
    emit answered();
  }
}

}  // namespace vellora
