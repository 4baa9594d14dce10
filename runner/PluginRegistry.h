#pragma once

#include <QStringList>
#include <map>
#include <memory>

#include "core/platform/PlatformChannel.h"
#include "plugins/PlatformPlugin.h"

namespace vellora::runner {

// The runner's side of the platform channel: plugins registered by name, messages routed to them.
class PluginRegistry final : public PlatformChannel {
 public:
  // A name registered again replaces the earlier plugin.
  void registerPlugin(const QString& name, std::unique_ptr<PlatformPlugin> plugin);

  // Names in the order in which they were first registered.
  [[nodiscard]] const QStringList& registeredNames() const { return order_; }

  QFuture<QVariant> invoke(const QString& plugin, const QString& method, const QVariantMap& arguments) override;

 private:
  std::map<QString, std::unique_ptr<PlatformPlugin>> plugins_;
  QStringList order_;
};

}  // namespace vellora::runner
