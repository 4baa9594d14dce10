#include "plugins/NativePlugins.h"

#include <stdexcept>

#include "PluginRegistry.h"
#include "RunnerRules.h"
#include "plugins/AudioRecorderPlugin.h"
#include "plugins/PermissionsPlugin.h"
#include "plugins/SecureStoragePlugin.h"
#include "plugins/SqliteLibraryPlugin.h"
#include "plugins/TimeZonePlugin.h"
#include "plugins/UrlLauncherPlugin.h"

namespace vellora::runner {

std::unique_ptr<PlatformPlugin> makeNativePlugin(const QString& name) {
  if (name == "secure_storage") return std::make_unique<SecureStoragePlugin>(&SecureStoragePlugin::systemBackend);
  if (name == "timezone") return std::make_unique<TimeZonePlugin>();
  if (name == "permissions") return std::make_unique<PermissionsPlugin>();
  if (name == "audio_recorder") return std::make_unique<AudioRecorderPlugin>();
  if (name == "sqlite_library") return std::make_unique<SqliteLibraryPlugin>();
  if (name == "url_launcher") return std::make_unique<UrlLauncherPlugin>();
  throw std::invalid_argument("No native plugin is called " + name.toStdString());
}

void registerPlugins(PluginRegistry& registry, const PluginFactory& factory) {
  for (const char* name : kPluginOrder) registry.registerPlugin(QString::fromLatin1(name), factory(name));
}

}  // namespace vellora::runner
