#include "plugins/UrlLauncherPlugin.h"

#include <QDesktopServices>

#include "core/utils/Futures.h"
#include "plugins/PluginReply.h"

namespace vellora::runner {

UrlLauncherPlugin::UrlLauncherPlugin()
    : UrlLauncherPlugin([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {}

UrlLauncherPlugin::UrlLauncherPlugin(Opener opener) : opener_(std::move(opener)) {}

bool UrlLauncherPlugin::isLaunchable(const QUrl& url) {
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == "http" || scheme == "https") return !url.host().isEmpty();
  if (scheme == "mailto") return !url.path().isEmpty();
  return false;
}

QFuture<QVariant> UrlLauncherPlugin::handle(const QString& method, const QVariantMap& arguments) {
  return immediateFuture([&]() -> QVariant {
    if (method != "canLaunch" && method != "launch") unknownMethod("url_launcher", method);
    const QUrl url(requiredString(arguments, "url"), QUrl::StrictMode);
    if (method == "canLaunch") return isLaunchable(url);
    if (!isLaunchable(url)) {
      throw PlatformChannelError("Only http, https and mailto links can be opened: " +
                                 url.toDisplayString().toStdString());
    }
    return opener_(url);
  });
}

}  // namespace vellora::runner
