#pragma once

#include <QFuture>
#include <QTimeZone>

namespace vellora {

class PlatformChannel;

// Asks the runner's "timezone" plugin for the system's time-zone identifier and checks that the time-zone
// database knows it. Reminders are scheduled in local time, which on this platform is that zone already; the
// future fails with a readable error when the plugin gives no identifier or the database lacks it.
[[nodiscard]] QFuture<QTimeZone> initTimezone(PlatformChannel& channel);

}  // namespace vellora
