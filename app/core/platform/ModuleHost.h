#pragma once

#include <string>
#include <vector>

class QQmlEngine;
class QQuickWindow;

namespace vellora {

class PlatformChannel;

// Everything the runner hands to the application module's entry point. The runner owns all of it and keeps it
// alive until the window has closed; the module puts its root item into `window` and talks to the native
// plugins only through `channel`.
struct ModuleHost {
  QQmlEngine* engine = nullptr;
  QQuickWindow* window = nullptr;
  PlatformChannel* channel = nullptr;
  // The command line after the program name, as UTF-8.
  std::vector<std::string> arguments;
};

// Name of the entry point that the runner looks up in the module: `int vellora_main(vellora::ModuleHost*)`.
// It returns 0 once the root view has been handed to the window, anything else when start-up failed.
inline constexpr const char* kModuleEntryPoint = "vellora_main";
using ModuleEntryFunction = int (*)(ModuleHost*);

}  // namespace vellora
