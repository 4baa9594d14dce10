#pragma once

namespace vellora::runner {

// The whole program: application object, main window with the engine and the module, event loop. Returns the
// process's exit code: 0 once the window has been closed, 1 when the window, the engine or the module could not
// be created.
int runDaybrook(int argc, char** argv);

}  // namespace vellora::runner
