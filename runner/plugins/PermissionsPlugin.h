#pragma once

#include "plugins/PlatformPlugin.h"

namespace vellora::runner {

// Answers "checkPermissionStatus" {permission: "microphone" | "notification"} with "granted" or "denied". The
// desktop asks the user for nothing: the microphone counts as granted when an input device can be opened,
// notifications when a notification server runs on the session bus.
class PermissionsPlugin final : public PlatformPlugin {
 public:
  QFuture<QVariant> handle(const QString& method, const QVariantMap& arguments) override;
};

}  // namespace vellora::runner
