#include "PluginRegistry.h"

#include "core/utils/Futures.h"
#include "plugins/PluginReply.h"

namespace vellora::runner {

void PluginRegistry::registerPlugin(const QString& name, std::unique_ptr<PlatformPlugin> plugin) {
  if (!plugins_.contains(name)) order_.append(name);
  plugins_.insert_or_assign(name, std::move(plugin));
}

QFuture<QVariant> PluginRegistry::invoke(const QString& plugin, const QString& method, const QVariantMap& arguments) {
  const auto it = plugins_.find(plugin);
  if (it == plugins_.end()) {
    return immediateFuture([&]() -> QVariant {
      throw PlatformChannelError(QStringLiteral("No plugin is registered as \"%1\"").arg(plugin).toStdString());
    });
  }
  try {
    return it->second->handle(method, arguments);
  } catch (...) {
    // A plugin that throws instead of failing its future still answers the caller.
    return failedFuture<QVariant>(std::current_exception());
  }
}

}  // namespace vellora::runner
