#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <optional>

#include "core/platform/SystemColorScheme.h"

namespace vellora {

// Reads "color-scheme" of the namespace "org.freedesktop.appearance" from the XDG desktop portal and follows the
// portal's SettingChanged signal, accepted only from the portal's own bus name. Nothing here waits for the
// portal: start() sends an asynchronous ReadOne (Read on portals before version 2, which wraps the value in one
// more variant) and returns, and the answer arrives on the event loop, however late. Without a bus, a portal or
// the setting, colorScheme() stays absent.
class PortalColorScheme final : public SystemColorScheme {
  Q_OBJECT

 public:
  // On the session bus, which start() connects to: connecting can take tens of milliseconds, so the runner
  // starts only after the window's first frame.
  explicit PortalColorScheme(QObject* parent = nullptr);
  // On `bus`.
  explicit PortalColorScheme(QDBusConnection bus, QObject* parent = nullptr);

  void start() override;

  [[nodiscard]] std::optional<unsigned> colorScheme() const override { return value_; }

  // The number inside a portal reply, which may be wrapped in one or two D-Bus variants.
  [[nodiscard]] static std::optional<unsigned> unwrap(const QVariant& reply);

 private slots:
  // The portal's SettingChanged(namespace, key, value) signal, taken as the whole message.
  void onSettingChanged(const QDBusMessage& message);

 private:
  void read(QDBusConnection bus, const QString& method);
  void store(std::optional<unsigned> value);

  std::optional<QDBusConnection> bus_;
  std::optional<unsigned> value_;
  bool started_ = false;
};

}  // namespace vellora
