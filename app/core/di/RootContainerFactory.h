#pragma once

#include <QFuture>
#include <QString>
#include <memory>

#include "core/di/RootContainer.h"

namespace vellora {

class InAppReview;
class NotificationService;
class PlatformChannel;
class SystemBrightnessSource;

// The platform pieces the container is built over. Start-up gives the runner's channel and keeps every other
// default; tests replace what they need.
struct RootPlatform {
  // The runner's native plugins (the secure store talks to "secure_storage"); outlives the container.
  PlatformChannel* channel = nullptr;
  // The preference file; empty: the application's configuration folder.
  QString preferencesFile;
  // The desktop's light/dark setting; null: the XDG desktop portal.
  std::shared_ptr<SystemBrightnessSource> brightness = nullptr;
  // Task reminders; null: freedesktop notifications on the session bus.
  std::shared_ptr<NotificationService> notifications = nullptr;
  // The store's review request; null: the desktop's own (which has none to show).
  std::shared_ptr<InAppReview> inAppReview = nullptr;
};

// Builds the application's one RootContainer.
class RootContainerFactory {
 public:
  // In this order: preferences (all loaded into memory), secure store, database (nothing opens yet),
  // notification service, review service, version information, donation products, theme repository, task
  // repository, project repository, then the onboarding, view and AI services over the preferences. The future
  // fails when the preferences or the version information cannot be read; no container exists then.
  [[nodiscard]] static QFuture<std::shared_ptr<RootContainer>> create(const RootPlatform& platform);
};

}  // namespace vellora
