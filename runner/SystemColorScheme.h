#pragma once

#include <QDBusMessage>
#include <QObject>
#include <optional>

namespace vellora::runner {

// The desktop's light/dark preference as the portal's "color-scheme" number (0 none, 1 dark, 2 light).
class SystemColorScheme : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Begins reading and following the desktop's setting.
  virtual void start() {}
  // The last known value; absent until read, or when the desktop has no such setting.
  [[nodiscard]] virtual std::optional<unsigned> colorScheme() const = 0;

 signals:
  // The value was read for the first time or the user changed it.
  void changed();
};

// Reads org.freedesktop.appearance color-scheme from the XDG desktop portal on the session bus and follows its
// SettingChanged signal. Connecting to the session bus can take tens of milliseconds, so `start` comes after
// the window's first frame.
class PortalColorScheme final : public SystemColorScheme {
  Q_OBJECT

 public:
  using SystemColorScheme::SystemColorScheme;

  void start() override;

  [[nodiscard]] std::optional<unsigned> colorScheme() const override { return value_; }

  // The number inside a portal reply, which may be wrapped in one or two D-Bus variants.
  [[nodiscard]] static std::optional<unsigned> unwrap(const QVariant& reply);

 public slots:
  // The portal's SettingChanged(group, key, value) signal, taken as the whole message.
  void onSettingChanged(const QDBusMessage& message);

 private:
  void store(std::optional<unsigned> value);

  std::optional<unsigned> value_;
};

}  // namespace vellora::runner
