#include <cstdio>

#include "core/platform/HeapRetention.h"
#include "core/platform/ModuleHost.h"
#include "core/startup/AppLog.h"
#include "core/startup/AppMain.h"

// The module's entry point, called by the runner once the window, the engine and the plugins exist. It puts
// the loading screen into the window and returns; the rest of start-up runs on the event loop. The command-line
// arguments are not used.
extern "C" __attribute__((visibility("default"))) int vellora_main(vellora::ModuleHost* host) {
  if (host == nullptr || host->engine == nullptr || host->window == nullptr || host->channel == nullptr) return 1;
  vellora::HeapRetention::keepFreedMemoryForReuse();
  vellora::AppLog::install();

  vellora::AppMain::Options options;
  options.startup.platform.channel = host->channel;
  // Another port for the MCP endpoint, for running a second copy beside an installed one (and for tests).
  bool portGiven = false;
  const int port = qEnvironmentVariableIntValue("VELLORA_MCP_PORT", &portGiven);
  if (portGiven) options.startup.mcpPort = port;
  // The application's state lives until the process ends, like the container it holds: QML objects of the
  // engine read it until the window has gone.
  auto* app = new vellora::AppMain(*host, std::move(options));
  if (!app->start()) {
    std::fprintf(stderr, "%s\n", qPrintable(app->error()));
    delete app;
    return 1;
  }
  return 0;
}
