#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <optional>

#include "core/theme/SystemBrightnessSource.h"

namespace vellora {

// The desktop's colour scheme as the XDG desktop portal publishes it: the setting "color-scheme" of the namespace
// "org.freedesktop.appearance" (1 = prefer dark; 0 = no preference and 2 = prefer light both read as light).
// The value is read once when the source is made and then follows the portal's SettingChanged signal, accepted
// only from the portal's own bus name. Without a bus or a portal the desktop counts as light.
class PortalBrightnessSource final : public SystemBrightnessSource {
  Q_OBJECT

 public:
  explicit PortalBrightnessSource(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

  [[nodiscard]] Brightness brightness() const override { return brightness_; }

  // The brightness for a raw "color-scheme" value (a number, possibly wrapped in variants); none when the value
  // is not a number.
  [[nodiscard]] static std::optional<Brightness> fromColorScheme(const QVariant& value);

  static constexpr int kReadTimeoutMs = 1000;

 private slots:
  void onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

 private:
  [[nodiscard]] std::optional<Brightness> read() const;
  void update(Brightness brightness);

  QDBusConnection bus_;
  Brightness brightness_ = Brightness::light;
};

}  // namespace vellora
