#include "plugins/TimeZonePlugin.h"

#include <QTimeZone>

#include "core/utils/Futures.h"
#include "plugins/PluginReply.h"

namespace vellora::runner {

QFuture<QVariant> TimeZonePlugin::handle(const QString& method, const QVariantMap&) {
  return immediateFuture([&]() -> QVariant {
    if (method != "getLocalTimezone") unknownMethod("timezone", method);
    const QByteArray id = QTimeZone::systemTimeZoneId();
    if (id.isEmpty()) throw PlatformChannelError("The system's time zone is unknown");
    return QString::fromUtf8(id);
  });
}

}  // namespace vellora::runner
