#pragma once

#include <functional>
#include <memory>

#include "plugins/PlatformPlugin.h"

namespace vellora::runner {

class PluginRegistry;

// Makes the plugin registered under a given name.
using PluginFactory = std::function<std::unique_ptr<PlatformPlugin>(const QString& name)>;

// The real plugins of this machine, by registrar name.
std::unique_ptr<PlatformPlugin> makeNativePlugin(const QString& name);

// Registers one plugin for each name of kPluginOrder, in that order.
void registerPlugins(PluginRegistry& registry, const PluginFactory& factory = makeNativePlugin);

}  // namespace vellora::runner
