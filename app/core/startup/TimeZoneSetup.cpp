#include "core/startup/TimeZoneSetup.h"

#include <stdexcept>

#include "core/platform/PlatformChannel.h"

namespace vellora {

QFuture<QTimeZone> initTimezone(PlatformChannel& channel) {
  return channel.invoke(QStringLiteral("timezone"), QStringLiteral("getLocalTimezone"))
      .then([](QFuture<QVariant> reply) {
        const QByteArray id = reply.result().toString().toUtf8();
        if (id.isEmpty()) throw std::runtime_error("The system did not name its time zone");
        if (!QTimeZone::isTimeZoneIdAvailable(id)) {
          throw std::runtime_error("The system's time zone " + id.toStdString() + " is not in the time-zone database");
        }
        return QTimeZone(id);
      });
}

}  // namespace vellora
