#include "plugins/PermissionsPlugin.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include "core/utils/Futures.h"
#include "plugins/AudioRecorderPlugin.h"
#include "plugins/PluginReply.h"

namespace vellora::runner {

namespace {

bool notificationServerRunning() {
  const QDBusConnection bus = QDBusConnection::sessionBus();
  return bus.isConnected() && bus.interface() != nullptr &&
         bus.interface()->isServiceRegistered("org.freedesktop.Notifications").value();
}

}  // namespace

QFuture<QVariant> PermissionsPlugin::handle(const QString& method, const QVariantMap& arguments) {
  return immediateFuture([&]() -> QVariant {
    if (method != "checkPermissionStatus") unknownMethod("permissions", method);
    const QString permission = requiredString(arguments, "permission");
    bool granted = false;
    if (permission == "microphone") {
      granted = AudioRecorderPlugin::microphoneAvailable();
    } else if (permission == "notification") {
      granted = notificationServerRunning();
    } else {
      throw PlatformChannelError("Unknown permission \"" + permission.toStdString() + "\"");
    }
    return granted ? QStringLiteral("granted") : QStringLiteral("denied");
  });
}

}  // namespace vellora::runner
