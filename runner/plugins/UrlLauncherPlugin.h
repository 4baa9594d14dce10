#pragma once

#include <QUrl>
#include <functional>

#include "plugins/PlatformPlugin.h"

namespace vellora::runner {

// Opens links in the system browser or mail program. Only http, https (with a host) and mailto links are ever
// handed on; anything else is refused, so a link from outside cannot start another program.
class UrlLauncherPlugin final : public PlatformPlugin {
 public:
  // Opens the link; returns whether the desktop accepted it. The default uses QDesktopServices.
  using Opener = std::function<bool(const QUrl&)>;

  UrlLauncherPlugin();
  explicit UrlLauncherPlugin(Opener opener);

  // "canLaunch" {url} -> bool; "launch" {url} -> bool, failing for a link that may not be opened.
  QFuture<QVariant> handle(const QString& method, const QVariantMap& arguments) override;

  [[nodiscard]] static bool isLaunchable(const QUrl& url);

 private:
  Opener opener_;
};

}  // namespace vellora::runner
