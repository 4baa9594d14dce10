#pragma once

namespace vellora::runner {

// The whole program: application object, main window with the engine and the module, event loop. Returns the
// process's exit code: 0 once the window has been closed, 1 when the window, the engine or the module could not
// be created.
int runDaybrook(int argc, char** argv);

// Pins the local time zone to the system's zone file (TZ=":/etc/localtime", unless TZ is set already). With TZ
// unset, glibc looks at /etc/localtime again on every local-time conversion, and Qt converts several times per
// task shown; pinned, the zone is read once. A zone change of the system then takes effect at the next start.
// Call it first in main, before any thread starts.
void pinLocalTimeZone();

}  // namespace vellora::runner
