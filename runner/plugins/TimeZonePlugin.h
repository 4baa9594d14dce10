#pragma once

#include "plugins/PlatformPlugin.h"

namespace vellora::runner {

// Answers "getLocalTimezone" with the system's time-zone identifier (for example "Europe/Berlin").
class TimeZonePlugin final : public PlatformPlugin {
 public:
  QFuture<QVariant> handle(const QString& method, const QVariantMap& arguments) override;
};

}  // namespace vellora::runner
